#pragma once
// The log view RichEdit1: the only output of the program. Lines arrive from the session as
// UTF-8, possibly ending in their own line breaks, and are added in batches on a short timer so
// that loops writing thousands of lines a second stay smooth.
//
// The operator may type into the view; appended lines always go to its end. Appended lines are
// not edits of the operator's: they are not undone, and adding them starts the undo history
// afresh, as keeping a step per line would cost memory on long runs and let "撤消" remove log.

#include <QPlainTextEdit>
#include <QString>
#include <QTimer>
#include <chrono>
#include <string_view>

class QMenu;

class LogView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit LogView(QWidget* parent = nullptr);

    // Queues one log line; a line ending in CR LF shows as that line and an empty line.
    void appendLine(std::string_view utf8);
    // Shows every queued line now.
    void flush();
    // How long queued lines wait before they are shown (tens of milliseconds by default).
    void setFlushDelay(std::chrono::milliseconds delay) { flushTimer_.setInterval(delay); }

    // Writes the whole log as a rich text document to exactly `path`; on failure returns false
    // with the reason in `error` and keeps the text.
    bool saveRtf(const QString& path, QString* error);

    QMenu* contextMenu() const { return menu_; }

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
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void buildMenu();

    QMenu* menu_;
    // Queued lines joined by '\n', ready for one insertion.
    QString pending_;
    bool hasPending_ = false;
    // An empty document cannot tell "no text" from "one empty line"; this remembers that its
    // only line is an appended empty one, until anything edits it.
    bool showsOneEmptyLine_ = false;
    bool inserting_ = false;
    QTimer flushTimer_;
};
