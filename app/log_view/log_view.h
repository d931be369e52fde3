#pragma once
// The log view RichEdit1: the only output of the program. Lines arrive from the session as
// UTF-8, possibly ending in their own line breaks, and are added in batches on a short timer so
// that loops writing thousands of lines a second stay smooth.

#include <QPlainTextEdit>
#include <QStringList>
#include <QTimer>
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

    // Writes the whole log as a rich text document to exactly `path`; on failure returns false
    // with the reason in `error` and keeps the text.
    bool saveRtf(const QString& path, QString* error);

    QMenu* contextMenu() const { return menu_; }

signals:
    // "保存" was chosen: the window asks for a file name and calls saveRtf.
    void saveRequested();

public slots:
    void MenuItem1Click();  // 清空
    void N15Click();        // 撤消
    void N20Click();        // 全选
    void N17Click();        // 剪切
    void N18Click();        // 复制
    void N19Click();        // 粘贴...

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QMenu* menu_;
    QStringList pending_;
    QTimer flushTimer_;
};
