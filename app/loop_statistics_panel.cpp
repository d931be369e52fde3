#include "app/loop_statistics_panel.h"

#include <QPainter>
#include <QStyle>

namespace {

// A long loop's tally, to size the panel without measuring every new text.
const QString kWidestTally = QStringLiteral(
    "循环 0000000 次  失败 0000000（状态01 0000000，无应答 0000000，损坏 0000000）  00000.0 次/秒");

}  // namespace

LoopStatisticsPanel::LoopStatisticsPanel(QWidget* parent) : QFrame(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void LoopStatisticsPanel::setText(const QString& text) {
    if (text == text_) {
        return;
    }
    text_ = text;
    update(contentsRect());
}

QSize LoopStatisticsPanel::sizeHint() const {
    const QMargins margins = contentsMargins();
    return {fontMetrics().horizontalAdvance(kWidestTally) + margins.left() + margins.right(),
            fontMetrics().height() + margins.top() + margins.bottom()};
}

QSize LoopStatisticsPanel::minimumSizeHint() const {
    const QMargins margins = contentsMargins();
    return {
        fontMetrics().horizontalAdvance(QStringLiteral("循环…")) + margins.left() + margins.right(),
        fontMetrics().height() + margins.top() + margins.bottom()};
}

void LoopStatisticsPanel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect room = contentsRect();
    const QString shown = fontMetrics().elidedText(text_, Qt::ElideRight, room.width());
    style()->drawItemText(&painter, room, Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(),
                          shown, foregroundRole());
}
