#pragma once
// The help box TForm2: the program's name in large type, and how to reach what the menus do
// not offer.

#include <QDialog>

class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
};
