#include "app/log_view/log_view.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>
#include <QSaveFile>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <string>
#include <vector>

#include "app/log_view/rtf_document.h"
#include "link/log_line.h"

namespace {

// Short enough to feel immediate, long enough to gather the lines of a busy loop.
constexpr std::chrono::milliseconds kFlushDelay{40};

}  // namespace

LogView::LogView(QWidget* parent) : QPlainTextEdit(parent), menu_(new QMenu(this)) {
    setObjectName("RichEdit1");
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::NoWrap);

    QFont logFont;
    logFont.setFamilies({"Noto Sans CJK SC", "WenQuanYi Micro Hei", "Microsoft YaHei", "SimSun",
                         "Droid Sans Fallback"});
    logFont.setPixelSize(13);
    setFont(logFont);

    // The selection keeps its colours when the view loses focus.
    QPalette colours = palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    }
    setPalette(colours);

    connect(document(), &QTextDocument::contentsChange, this, [this] {
        if (!inserting_) {
            showsOneEmptyLine_ = false;
        }
    });

    flushTimer_.setSingleShot(true);
    flushTimer_.setInterval(kFlushDelay);
    connect(&flushTimer_, &QTimer::timeout, this, &LogView::flush);
    buildMenu();
}

void LogView::buildMenu() {
    struct Entry {
        const char* name;
        QString text;
        void (LogView::*handler)();
    };
    const Entry entries[] = {
        {"MenuItem1", QStringLiteral("清空"), &LogView::MenuItem1Click},
        {"MenuItem2", QStringLiteral("保存"), &LogView::MenuItem2Click},
        {nullptr, {}, nullptr},
        {"N15", QStringLiteral("撤消"), &LogView::N15Click},
        {"N20", QStringLiteral("全选"), &LogView::N20Click},
        {nullptr, {}, nullptr},
        {"N17", QStringLiteral("剪切"), &LogView::N17Click},
        {"N18", QStringLiteral("复制"), &LogView::N18Click},
        {"N19", QStringLiteral("粘贴..."), &LogView::N19Click},
    };
    for (const Entry& entry : entries) {
        if (entry.name == nullptr) {
            menu_->addSeparator();
            continue;
        }
        QAction* action = menu_->addAction(entry.text);
        action->setObjectName(entry.name);
        connect(action, &QAction::triggered, this, entry.handler);
    }
}

void LogView::appendLine(std::string_view utf8) {
    for (std::string_view shown : rfid::displayLines(utf8)) {
        if (hasPending_) {
            pending_ += QLatin1Char('\n');
        }
        pending_ += QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
        hasPending_ = true;
    }
    if (!flushTimer_.isActive()) {
        flushTimer_.start();
    }
}

void LogView::flush() {
    flushTimer_.stop();
    if (!hasPending_) {
        return;
    }
    QScrollBar* bar = verticalScrollBar();
    const bool atEnd = bar->value() == bar->maximum();

    QTextDocument* doc = document();
    const bool wasEmpty = doc->isEmpty();
    if (!wasEmpty || showsOneEmptyLine_) {
        pending_.prepend(QLatin1Char('\n'));
    }
    // One undo step per batch would let the operator's undo remove log lines, and keeping them
    // all would grow without end; switching undo off for the insertion avoids both.
    const bool undoWasOn = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    inserting_ = true;
    QTextCursor end(doc);
    end.movePosition(QTextCursor::End);
    end.insertText(pending_);
    inserting_ = false;
    doc->setUndoRedoEnabled(undoWasOn);
    showsOneEmptyLine_ = doc->isEmpty();

    pending_.clear();
    hasPending_ = false;
    if (atEnd) {
        bar->setValue(bar->maximum());
    }
}

bool LogView::saveRtf(const QString& path, QString* error) {
    flush();
    std::vector<std::string> lines;
    if (!document()->isEmpty() || showsOneEmptyLine_) {
        lines.reserve(static_cast<std::size_t>(document()->blockCount()));
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
            lines.push_back(block.text().toStdString());
        }
    }
    const std::string rtf = rfid::rtfDocument(lines);

    // QSaveFile replaces the file only once everything is written, so a failed save never
    // leaves a half-written log behind; in a folder that allows no new file, a writable file is
    // still overwritten in place.
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    QString reason;
    if (!file.open(QIODevice::WriteOnly)) {
        reason = file.errorString();
    } else if (file.write(rtf.data(), static_cast<qint64>(rtf.size())) !=
               static_cast<qint64>(rtf.size())) {
        reason = file.errorString();
        file.cancelWriting();
    } else if (!file.commit()) {
        reason = file.errorString();
    } else {
        return true;
    }
    if (error != nullptr) {
        *error = QStringLiteral("无法保存文件 %1：%2").arg(QDir::toNativeSeparators(path), reason);
    }
    return false;
}

void LogView::MenuItem1Click() {
    flush();
    // Removing through a cursor, unlike clear(), leaves a step the operator can undo.
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    all.removeSelectedText();
    showsOneEmptyLine_ = false;
}

void LogView::MenuItem2Click() {
    emit saveRequested();
}

void LogView::N15Click() {
    // Undo first: showing queued lines starts the undo history afresh. The queued lines still
    // come right after, at the end.
    undo();
    flush();
}

void LogView::N20Click() {
    flush();
    selectAll();
}

void LogView::N17Click() {
    cut();
}
void LogView::N18Click() {
    copy();
}
void LogView::N19Click() {
    paste();
}

void LogView::contextMenuEvent(QContextMenuEvent* event) {
    menu_->exec(event->globalPos());
}
