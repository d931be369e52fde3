#pragma once
// The log view RichEdit1: the only output of the program. Lines arrive from the session as
// UTF-8, possibly ending in their own line breaks, are queued, and go into the document in
// batches on a short timer, so that loops writing thousands of lines a second stay smooth; while
// they keep coming, the view draws them a few times a second.
//
// The view draws only the rows in sight, from a document over a compact store of the lines
// (see LogDocument): a log of millions of lines costs little more than its text, and appending,
// scrolling and editing cost the same at any length. It is a plain text editor: the operator
// types (input methods included), selects with mouse and keys, cuts, copies, pastes and undoes
// the own edits. Appended lines always go to the end and are no edit: undo never removes them.

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/journal/log_journal.h"
#include "app/log_view/log_document.h"
#include "app/log_view/log_selection.h"
#include "app/saving/streamed_save.h"

class QMenu;

class LogView : public QAbstractScrollArea {
    Q_OBJECT
public:
    using Place = LogDocument::Place;

    explicit LogView(QWidget* parent = nullptr);

    // Queues one log line; a line ending in CR LF shows as that line and an empty line.
    void appendLine(std::string_view utf8);
    // Stores and shows every queued line now.
    void flush();
    // How long queued lines wait before they are stored and journaled: tens of milliseconds by
    // default. Sets the frame interval to the same.
    void setFlushDelay(std::chrono::milliseconds delay) {
        flushDelay_ = delay;
        frameInterval_ = delay;
    }
    // The shortest time between two frames that show new lines (200 ms by default): lines that
    // keep coming are stored at once but drawn at most this often. flush() always draws.
    void setFrameInterval(std::chrono::milliseconds interval) { frameInterval_ = interval; }

    // Keeps the log's text in a file of its own in `folder`, so that the program's memory does
    // not grow with the log (LogStore::keepTextIn).
    void keepTextIn(const QString& folder);
    // From now on every appended batch is written to `journal` as well, as it is shown.
    void setJournal(std::unique_ptr<LogJournal> journal) { journal_ = std::move(journal); }

    // Told the lines written so far and the log's lines; returns false to cancel.
    using Progress = std::function<bool(std::size_t done, std::size_t total)>;
    // Writes the whole log as a rich text document to exactly `path`, a line at a time through a
    // small buffer; a log of many lines shows a progress dialog the operator may cancel. On
    // failure returns false with the reason in `error`; on failure or cancel the old file stays
    // whole and the log keeps its text.
    bool saveRtf(const QString& path, QString* error);
    SaveResult saveRtf(const QString& path, QString* error, const Progress& progress);

    // The lines shown (queued ones not yet); an empty log has none.
    std::size_t lineCount() const { return document_.lineCount(); }
    QString lineText(std::size_t index) const;
    // All shown lines joined by '\n'.
    QString toPlainText() const;
    bool isEmpty() const { return document_.isEmpty(); }
    bool isReadOnly() const { return false; }
    // Removes every line, queued ones too, with no step to undo.
    void clear();

    Place cursorPlace() const { return selection_.cursor(); }
    QString selectedText() const { return selection_.selectedText(); }

    QMenu* contextMenu() const { return menu_; }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    // "保存" was chosen: the window asks for a file name and calls saveRtf.
    void saveRequested();

public slots:
    void MenuItem1Click();  // 清空
    void MenuItem2Click();  // 保存
    void N15Click();        // 撤消
    void N20Click();        // 全选
    void N17Click();        // 剪切
    void N18Click();        // 复制
    void N19Click();        // 粘贴...

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void buildMenu();
    // Lines shown: an empty log still shows one empty row.
    std::size_t rowCount() const;
    int visibleRows() const;
    // Shows the stored lines before an edit, so that the view's end is where the operator sees
    // it.
    void beforeEdit();
    // Shows the text as an edit or undo left it.
    void afterEdit();
    void insertTyped(const QString& text);
    // Replaces the selection (or inserts at the cursor) as an edit of its own, not typing.
    void replaceSelection(const QString& text);
    void moveCursor(Place place, bool keepAnchor);
    Place placeAt(const QPoint& viewportPoint) const;
    int xOf(const QString& text, std::size_t column) const;
    void ensureCursorVisible();
    // Moves the queued lines into the document and the journal.
    void storeQueuedLines();
    // Shows the stored lines now, or when the frame interval has passed since the last frame.
    void showNewLinesWhenDue();
    void showAwaitingLines();
    void showNewLines();
    void updateScrollBars();
    // Widens the horizontal range, when the bars are next updated, to take `text`.
    void noteWidth(const QString& text);
    bool moveByKey(QKeyEvent* event);

    LogDocument document_;
    LogSelection selection_{document_};
    QMenu* menu_;
    // Queued lines, their text back to back and where each ends.
    std::string pendingText_;
    std::vector<std::size_t> pendingEnds_;
    QTimer flushTimer_;
    QTimer frameTimer_;
    std::chrono::milliseconds flushDelay_;
    std::chrono::milliseconds frameInterval_;
    // When new lines were last shown, and whether lines stored since wait for a frame.
    QElapsedTimer lastFrame_;
    bool linesAwaitFrame_ = false;
    std::unique_ptr<LogJournal> journal_;

    // Text an input method is composing at the cursor, shown but not yet in the document.
    QString preedit_;
    int rowHeight_ = 1;
    int ascent_ = 0;
    int widestPx_ = 0;
};
