#include "ui/page_layout.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>

#include "ui/named_widget.h"

QLabel* caption(const char* utf8, QWidget* parent) {
    return new QLabel(QString::fromUtf8(utf8), parent);
}

QWidget* RowItem::widget() const {
    return widget_ != nullptr ? widget_ : caption(caption_);
}

void addRow(QBoxLayout* column, std::initializer_list<RowItem> items) {
    auto* row = new QHBoxLayout;
    for (const RowItem& item : items) {
        row->addWidget(item.widget());
    }
    row->addStretch();
    column->addLayout(row);
}

QFrame* separator(std::string_view name, QWidget* parent) {
    auto* line = named<QFrame>(name, parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QGroupBox* captionedBox(std::string_view name, const char* title, QWidget* parent) {
    return named<QGroupBox>(name, QString::fromUtf8(title), parent);
}

void boxRow(QWidget* box, std::initializer_list<QWidget*> widgets) {
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(4, 2, 4, 2);
    for (QWidget* widget : widgets) {
        layout->addWidget(widget);
    }
}

void GridRows::add(std::initializer_list<RowItem> items, QWidget* last) {
    int column = 0;
    for (const RowItem& item : items) {
        grid_->addWidget(item.widget(), rows_, column++);
    }
    if (last != nullptr) {
        grid_->addWidget(last, rows_, columns_ - 1);
    }
    ++rows_;
}

void fillWithScrolled(QWidget* page, QWidget* content) {
    auto* scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}
