#pragma once
// The help box TForm2: the program's name in large type, and a table of the keys that reach
// what the menus do not offer: the six pages by name and the three reading states.

#include <QDialog>
#include <QStringList>

class TForm2 : public QDialog {
    Q_OBJECT
public:
    // `pages`: the captions of the pages, in order.
    explicit TForm2(const QStringList& pages = {}, QWidget* parent = nullptr);
};
