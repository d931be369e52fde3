#pragma once
// The flag-mode list of an ISO15693 row: entries the page gives, from which the operator only
// picks. Each list has its own start entry, selected with the page's other start entries when
// the window is created.

#include <QComboBox>
#include <QStringList>
#include <string>

class FlagModeList : public QComboBox {
    Q_OBJECT
public:
    FlagModeList(const char* name, const QStringList& entries, int startEntry,
                 QWidget* parent = nullptr);

    // The entry the operator chose, as the core's text.
    std::string chosen() const { return currentText().toStdString(); }
};
