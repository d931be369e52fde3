#pragma once
// A page of the window's page control. The window asks each page for what only the page knows:
// which of its loop boxes a page change by the operator clears, and where a chosen card's UID
// goes. The start entries of a page's lists are recorded on the lists themselves
// (ui/start_entry.h).

#include <QWidget>
#include <vector>

class QCheckBox;

class Page : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The loop boxes that a page change by the operator clears, which ends their loops.
    virtual std::vector<QCheckBox*> boxesClearedOnPageChange() const { return {}; }

    // A card the operator chose elsewhere in the window: its UID (PUPI for Type B), written as
    // the page's fields take it, goes into the fields that name a card. A page without such a
    // field keeps its own.
    virtual void receiveUid(const QString&) {}
};
