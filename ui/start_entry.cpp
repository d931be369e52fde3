#include "ui/start_entry.h"

#include <QComboBox>
#include <QListWidget>

namespace {

constexpr const char* kStartEntry = "startEntry";

void select(QWidget* widget) {
    const QVariant entry = widget->property(kStartEntry);
    if (!entry.isValid()) {
        return;
    }
    if (auto* list = qobject_cast<QComboBox*>(widget)) {
        list->setCurrentIndex(entry.toInt());
    } else if (auto* rows = qobject_cast<QListWidget*>(widget)) {
        rows->setCurrentRow(entry.toInt());
    }
}

}  // namespace

void setStartEntry(QComboBox* list, int entry) {
    list->setProperty(kStartEntry, entry);
}

void setStartEntry(QListWidget* list, int row) {
    list->setProperty(kStartEntry, row);
}

void selectStartEntries(QWidget* root) {
    select(root);
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        select(widget);
    }
}
