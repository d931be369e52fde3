#pragma once
// The status bar's panel for a loop's tally: one line of text, cut with an ellipsis where the
// window is too narrow. A QLabel asks the status bar to lay out and repaint all its panels each
// time its text changes, which a running loop does four times a second; this panel repaints
// only itself.

#include <QFrame>
#include <QString>

class LoopStatisticsPanel final : public QFrame {
    Q_OBJECT
public:
    explicit LoopStatisticsPanel(QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};
