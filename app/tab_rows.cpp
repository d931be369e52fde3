#include "app/tab_rows.h"

#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <QTabWidget>

TabRows::TabRows(QTabWidget* pages, QWidget* parent) : QWidget(parent), pages_(pages) {
    setObjectName("TabRows");
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    pages_->tabBar()->hide();
    connect(pages_, &QTabWidget::currentChanged, this, &TabRows::refresh);
}

void TabRows::setTabWidth(int width) {
    tabWidth_ = qMax(1, width);
    refresh();
}

QList<int> TabRows::shownTabs() const {
    QList<int> shown;
    for (int index = 0; index < pages_->count(); ++index) {
        if (pages_->isTabVisible(index) || index == pages_->currentIndex()) {
            shown.append(index);
        }
    }
    return shown;
}

int TabRows::tabHeight() const {
    QStyleOptionTab option;
    option.initFrom(this);
    option.text = QStringLiteral("Ag");
    option.shape = QTabBar::RoundedNorth;
    const QSize text(fontMetrics().horizontalAdvance(option.text), fontMetrics().height());
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &option, text, this).height() + 4;
}

int TabRows::tabsPerRow(int width) const {
    return qMax(1, width / tabWidth_);
}

int TabRows::rowsFor(int width) const {
    const auto shown = static_cast<int>(shownTabs().size());
    const int perRow = tabsPerRow(width);
    return qMax(1, (shown + perRow - 1) / perRow);
}

int TabRows::rowCount() const {
    return rowsFor(width());
}

QRect TabRows::tabRect(int index) const {
    const int position = static_cast<int>(shownTabs().indexOf(index));
    if (position < 0) {
        return {};
    }
    const int perRow = tabsPerRow(width());
    return {position % perRow * tabWidth_, position / perRow * tabHeight(), tabWidth_, tabHeight()};
}

int TabRows::heightForWidth(int width) const {
    return rowsFor(width) * tabHeight();
}

QSize TabRows::sizeHint() const {
    return {tabWidth_ * 3, heightForWidth(width() > 0 ? width() : tabWidth_ * 3)};
}

QSize TabRows::minimumSizeHint() const {
    return {tabWidth_, tabHeight()};
}

void TabRows::refresh() {
    setFixedHeight(heightForWidth(width()));
    updateGeometry();
    update();
}

void TabRows::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (height() != heightForWidth(width())) {
        setFixedHeight(heightForWidth(width()));
    }
}

void TabRows::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    const QList<int> shown = shownTabs();
    const int perRow = tabsPerRow(width());
    for (int position = 0; position < shown.size(); ++position) {
        const int index = shown[position];
        QStyleOptionTab option;
        option.initFrom(this);
        option.shape = QTabBar::RoundedNorth;
        option.rect = tabRect(index);
        option.text = pages_->tabText(index);
        const int column = position % perRow;
        const bool last = column == perRow - 1 || position == shown.size() - 1;
        option.position = column == 0 && last ? QStyleOptionTab::OnlyOneTab
                          : column == 0       ? QStyleOptionTab::Beginning
                          : last              ? QStyleOptionTab::End
                                              : QStyleOptionTab::Middle;
        option.state &= ~QStyle::State_HasFocus;
        if (index == pages_->currentIndex()) {
            option.state |= QStyle::State_Selected;
        }
        painter.drawControl(QStyle::CE_TabBarTab, option);
    }
}

void TabRows::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    for (const int index : shownTabs()) {
        if (tabRect(index).contains(event->position().toPoint())) {
            pages_->setCurrentIndex(index);
            return;
        }
    }
}
