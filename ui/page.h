#pragma once
// A page of the window's page control. The window asks each page for what only the page knows:
// the start entries of its lists, and which of its loop boxes a page change by the operator
// clears.

#include <QWidget>
#include <vector>

class QCheckBox;

class Page : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Selects the start entries of the page's lists; the window calls it once it is created.
    virtual void selectStartEntries() {}

    // The loop boxes that a page change by the operator clears, which ends their loops.
    virtual std::vector<QCheckBox*> boxesClearedOnPageChange() const { return {}; }
};
