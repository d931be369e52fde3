#include "ui/pick_list.h"

#include "ui/named_widget.h"
#include "ui/start_entry.h"

QItemSelectionModel::SelectionFlags PickList::selectionCommand(const QModelIndex& index,
                                                               const QEvent*) const {
    // Neither a click beside the entries nor a toggle may leave the list without a selection.
    if (!index.isValid()) {
        return QItemSelectionModel::NoUpdate;
    }
    return QItemSelectionModel::ClearAndSelect;
}

PickList* pickList(std::string_view name, const QStringList& entries, int startRow,
                   QWidget* parent) {
    auto* list = named<PickList>(name, parent);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->addItems(entries);
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, QColor(Qt::gray));
    list->setPalette(palette);
    list->viewport()->setCursor(Qt::PointingHandCursor);
    setStartEntry(list, startRow);
    list->setCurrentRow(startRow);
    return list;
}

std::string textOf(const QListWidget* list) {
    const QListWidgetItem* item = list->currentItem();
    return item == nullptr ? std::string() : item->text().toStdString();
}
