#include "app/loop_statistics_panel.h"

#include <QCursor>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace {

// A long loop's tally, to size the panel without measuring every new text.
const QString kWidestTally = QStringLiteral(
    "已停止  循环 0000000 次  失败 0000000（读写器报告失败 0000000，无应答 0000000，应答损坏 "
    "0000000）  00000.0 次/秒");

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

void LoopStatisticsPanel::setTally(const QString& text, const QString& shortText,
                                   const QString& details) {
    shortText_ = shortText;
    setToolTip(details);
    // A tip on screen keeps the text it was shown with unless it is shown again.
    if (QToolTip::isVisible() && underMouse()) {
        QToolTip::showText(QCursor::pos(), details, this);
    }
    setText(text);
}

QString LoopStatisticsPanel::shownText() const {
    const int room = contentsRect().width();
    if (fontMetrics().horizontalAdvance(text_) <= room || shortText_.isEmpty()) {
        return fontMetrics().elidedText(text_, Qt::ElideRight, room);
    }
    return fontMetrics().elidedText(shortText_, Qt::ElideRight, room);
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
    style()->drawItemText(&painter, contentsRect(), Qt::AlignLeft | Qt::AlignVCenter, palette(),
                          isEnabled(), shownText(), foregroundRole());
}
