#pragma once
// A list box the operator picks one entry from, which always keeps one entry selected: a click
// on empty space or a Ctrl-click on the selected entry leaves the selection as it is. Grey
// background and a hand cursor, as the card pages' page lists have them.

#include <QListWidget>
#include <QStringList>
#include <string>
#include <string_view>

class PickList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
};

// The list named `name` with `entries`, `startRow` selected; the row is also recorded as the
// list's start entry (ui/start_entry.h).
PickList* pickList(std::string_view name, const QStringList& entries, int startRow,
                   QWidget* parent = nullptr);

// The selected entry's text, as the core's text; empty only for a list without entries.
std::string textOf(const QListWidget* list);
