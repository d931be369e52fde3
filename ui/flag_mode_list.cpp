#include "ui/flag_mode_list.h"

FlagModeList::FlagModeList(const char* name, int startEntry, QWidget* parent)
    : QComboBox(parent), startEntry_(startEntry) {
    setObjectName(QLatin1String(name));
    setEditable(false);
    addItems({QStringLiteral("TI"), QStringLiteral("Philips"), QStringLiteral("uid"),
              QStringLiteral("Other")});
}
