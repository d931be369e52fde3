#pragma once
// The status bar's panel for a loop's tally: one line of text, its short form where the window
// is too narrow for the whole line (cut with an ellipsis only where even that does not fit), and
// every count in its tool tip, which follows the counts while it is shown. A QLabel asks the
// status bar to lay out and repaint all its panels each time its text changes, which a running
// loop does four times a second; this panel repaints only itself.

#include <QFrame>
#include <QString>

class LoopStatisticsPanel final : public QFrame {
    Q_OBJECT
public:
    explicit LoopStatisticsPanel(QWidget* parent = nullptr);

    QString text() const { return text_; }
    // The text shown where the line fits; the short form stays as it was.
    void setText(const QString& text);
    // The whole line, its short form, and the tool tip's lines.
    void setTally(const QString& text, const QString& shortText, const QString& details);
    // What the panel shows at its present width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QString shortText_;
};
