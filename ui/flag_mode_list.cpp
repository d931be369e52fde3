#include "ui/flag_mode_list.h"

#include "ui/start_entry.h"

FlagModeList::FlagModeList(const char* name, const QStringList& entries, int startEntry,
                           QWidget* parent)
    : QComboBox(parent) {
    setObjectName(QLatin1String(name));
    setEditable(false);
    addItems(entries);
    setStartEntry(this, startEntry);
}
