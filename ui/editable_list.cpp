#include "ui/editable_list.h"

#include "ui/named_widget.h"
#include "ui/start_entry.h"

QComboBox* editableList(std::string_view name, const QStringList& entries, const QString& startText,
                        QWidget* parent) {
    auto* list = named<QComboBox>(name, parent);
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->addItems(entries);
    const int entry = list->findText(startText);
    if (entry >= 0) {
        setStartEntry(list, entry);
        list->setCurrentIndex(entry);
    } else {
        list->setEditText(startText);
    }
    return list;
}
