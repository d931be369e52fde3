#pragma once
// The flag-mode list of an ISO15693 row: "TI", "Philips", "uid", "Other", from which the operator
// only picks. Each list has its own start entry, selected when the window is created.

#include <QComboBox>

class FlagModeList : public QComboBox {
    Q_OBJECT
public:
    FlagModeList(const char* name, int startEntry, QWidget* parent = nullptr);

    void selectStartEntry() { setCurrentIndex(startEntry_); }

private:
    int startEntry_;
};
