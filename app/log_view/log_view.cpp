#include "app/log_view/log_view.h"

#include <QContextMenuEvent>
#include <QMenu>

#include "link/log_line.h"

LogView::LogView(QWidget* parent) : QPlainTextEdit(parent), menu_(new QMenu(this)) {
    setObjectName("RichEdit1");
    flushTimer_.setSingleShot(true);
    flushTimer_.setInterval(50);
    connect(&flushTimer_, &QTimer::timeout, this, &LogView::flush);
}

void LogView::appendLine(std::string_view utf8) {
    for (std::string_view shown : rfid::displayLines(utf8)) {
        pending_.append(QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size())));
    }
    if (!flushTimer_.isActive()) {
        flushTimer_.start();
    }
}

void LogView::flush() {
    flushTimer_.stop();
    for (const QString& line : pending_) {
        appendPlainText(line);
    }
    pending_.clear();
}

bool LogView::saveRtf(const QString&, QString* error) {
    *error = "not yet";
    return false;
}

void LogView::MenuItem1Click() { clear(); }
void LogView::N15Click() { undo(); }
void LogView::N20Click() { selectAll(); }
void LogView::N17Click() { cut(); }
void LogView::N18Click() { copy(); }
void LogView::N19Click() { paste(); }

void LogView::contextMenuEvent(QContextMenuEvent* event) { menu_->exec(event->globalPos()); }
