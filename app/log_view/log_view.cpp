#include "app/log_view/log_view.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QProgressDialog>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>
#include <climits>
#include <vector>

#include "app/saving/rtf_document.h"
#include "link/log_line.h"

namespace {

// Short enough to feel immediate, long enough to gather the lines of a busy loop. A batch is
// stored and journaled at once; a crash loses at most the lines of this delay.
constexpr std::chrono::milliseconds kFlushDelay{40};
// Lines that keep coming are drawn five times a second at most: every frame costs a loop that
// runs on this thread a few milliseconds of painting, and more frames show nothing one could read.
constexpr std::chrono::milliseconds kFrameInterval{200};
constexpr int kLeftMargin = 3;
// Room after the widest line, and the width shown for a selected line break.
constexpr int kRightMargin = 20;
constexpr int kBreakWidth = 6;

// Tabs and other control characters drawn as a blank, so that a column stays one character.
QString shown(QString text) {
    for (QChar& c : text) {
        if (c.unicode() < 0x20) {
            c = QLatin1Char(' ');
        }
    }
    return text;
}

}  // namespace

LogView::LogView(QWidget* parent)
    : QAbstractScrollArea(parent),
      menu_(new QMenu(this)),
      flushDelay_(kFlushDelay),
      frameInterval_(kFrameInterval) {
    setObjectName("RichEdit1");
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // Opaque, so that the scroll bars' repaints stop here instead of repainting the box around.
    setAutoFillBackground(true);

    QFont logFont;
    logFont.setFamilies({"Noto Sans CJK SC", "WenQuanYi Micro Hei", "Microsoft YaHei", "SimSun",
                         "Droid Sans Fallback"});
    logFont.setPixelSize(13);
    setFont(logFont);
    const QFontMetrics metrics(font());
    rowHeight_ = std::max(1, metrics.lineSpacing());
    ascent_ = metrics.ascent();

    flushTimer_.setSingleShot(true);
    connect(&flushTimer_, &QTimer::timeout, this, [this] {
        storeQueuedLines();
        showNewLinesWhenDue();
    });
    frameTimer_.setSingleShot(true);
    connect(&frameTimer_, &QTimer::timeout, this, &LogView::showNewLines);
    buildMenu();
    updateScrollBars();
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
    for (std::string_view line : rfid::displayLines(utf8)) {
        pendingText_.append(line);
        pendingEnds_.push_back(pendingText_.size());
    }
    if (!flushTimer_.isActive()) {
        flushTimer_.start(flushDelay_);
    }
}

void LogView::flush() {
    storeQueuedLines();
    showAwaitingLines();
}

void LogView::storeQueuedLines() {
    flushTimer_.stop();
    if (pendingEnds_.empty()) {
        return;
    }
    // The widest line of a batch is likely its longest: measuring that one alone keeps the
    // horizontal range right without measuring every line.
    std::size_t start = 0;
    std::string_view longest;
    for (const std::size_t end : pendingEnds_) {
        const std::string_view line(pendingText_.data() + start, end - start);
        document_.append(line);
        if (line.size() > longest.size()) {
            longest = line;
        }
        start = end;
    }
    noteWidth(QString::fromUtf8(longest.data(), static_cast<qsizetype>(longest.size())));
    if (journal_) {
        // The journal takes the batch as lines ending in '\n'; a log line holds none.
        std::string batch;
        batch.reserve(pendingText_.size() + pendingEnds_.size());
        std::size_t from = 0;
        for (const std::size_t end : pendingEnds_) {
            batch.append(pendingText_, from, end - from);
            batch += '\n';
            from = end;
        }
        journal_->write(batch);
    }
    pendingText_.clear();
    pendingEnds_.clear();
    linesAwaitFrame_ = true;
}

void LogView::showNewLinesWhenDue() {
    if (!linesAwaitFrame_ || frameTimer_.isActive()) {
        return;
    }
    const std::chrono::milliseconds since =
        lastFrame_.isValid() ? std::chrono::milliseconds(lastFrame_.elapsed()) : frameInterval_;
    if (since >= frameInterval_) {
        showNewLines();
    } else {
        frameTimer_.start(frameInterval_ - since);
    }
}

void LogView::showAwaitingLines() {
    if (linesAwaitFrame_) {
        showNewLines();
    }
}

void LogView::showNewLines() {
    frameTimer_.stop();
    linesAwaitFrame_ = false;
    lastFrame_.start();
    // The bars still hold the range of the lines shown last: at its end, the view follows.
    QScrollBar* bar = verticalScrollBar();
    const bool atEnd = bar->value() == bar->maximum();
    updateScrollBars();
    if (atEnd) {
        bar->setValue(bar->maximum());
    }
    viewport()->update();
}

bool LogView::saveRtf(const QString& path, QString* error) {
    flush();
    // A dialog for the saves that take long enough to notice; the short ones never show it.
    QProgressDialog dialog(QStringLiteral("正在保存日志…"), QStringLiteral("取消"), 0,
                           static_cast<int>(std::min<std::size_t>(document_.lineCount(), INT_MAX)),
                           this);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(500);
    const SaveResult result = saveRtf(path, error, [&dialog](std::size_t done, std::size_t) {
        dialog.setValue(static_cast<int>(std::min<std::size_t>(done, INT_MAX)));
        return !dialog.wasCanceled();
    });
    return result != SaveResult::Failed;
}

SaveResult LogView::saveRtf(const QString& path, QString* error, const Progress& progress) {
    flush();
    // Lines appended while the progress dialog runs events come after these and are not saved:
    // the file holds the log as it was when the operator asked.
    const std::size_t total = document_.lineCount();
    constexpr std::size_t kLinesBetweenReports = 16384;
    return saveStreamed(
        path,
        [&](const WriteBytes& write) {
            rfid::RtfStream stream(write);
            for (std::size_t i = 0; i < total; ++i) {
                if (!stream.line(document_.line(i))) {
                    return false;
                }
                if ((i + 1) % kLinesBetweenReports != 0) {
                    continue;
                }
                // Read once, the text goes back to the file cache rather than stay in memory.
                document_.store().releaseReadText();
                if (progress && !progress(i + 1, total)) {
                    return false;
                }
            }
            return stream.finish();
        },
        error);
}

void LogView::keepTextIn(const QString& folder) {
    document_.keepTextIn(QFile::encodeName(folder).toStdString());
}

QString LogView::lineText(std::size_t index) const {
    return selection_.line(index);
}

QString LogView::toPlainText() const {
    QString text;
    for (std::size_t i = 0; i < document_.lineCount(); ++i) {
        if (i > 0) {
            text += QLatin1Char('\n');
        }
        text += lineText(i);
    }
    return text;
}

void LogView::clear() {
    flushTimer_.stop();
    frameTimer_.stop();
    linesAwaitFrame_ = false;
    pendingText_.clear();
    pendingEnds_.clear();
    document_.clear();
    selection_.reset();
    widestPx_ = 0;
    updateScrollBars();
    viewport()->update();
}

std::size_t LogView::rowCount() const {
    return std::max<std::size_t>(1, document_.lineCount());
}

int LogView::visibleRows() const {
    return std::max(1, viewport()->height() / rowHeight_);
}

void LogView::beforeEdit() {
    showAwaitingLines();
}

void LogView::afterEdit() {
    if (document_.isEmpty()) {
        widestPx_ = 0;
    }
    noteWidth(lineText(selection_.cursor().line));
    updateScrollBars();
    ensureCursorVisible();
    viewport()->update();
}

void LogView::insertTyped(const QString& text) {
    beforeEdit();
    selection_.type(text);
    afterEdit();
}

void LogView::replaceSelection(const QString& text) {
    beforeEdit();
    selection_.replace(selection_.anchor(), selection_.cursor(), text, false);
    afterEdit();
}

void LogView::moveCursor(Place place, bool keepAnchor) {
    selection_.moveTo(place, keepAnchor);
    ensureCursorVisible();
    viewport()->update();
}

int LogView::xOf(const QString& text, std::size_t column) const {
    return fontMetrics().horizontalAdvance(shown(text.left(static_cast<qsizetype>(column))));
}

LogView::Place LogView::placeAt(const QPoint& point) const {
    if (document_.isEmpty()) {
        return {};
    }
    const long row = verticalScrollBar()->value() + std::max(0, point.y()) / rowHeight_;
    const std::size_t line = std::min(static_cast<std::size_t>(row), document_.lineCount() - 1);
    const QString text = lineText(line);
    const int x = point.x() + horizontalScrollBar()->value() - kLeftMargin;
    // The advance grows with the column: the last column whose start lies left of the point,
    // then whichever of it and the next is nearer.
    qsizetype low = 0;
    qsizetype high = text.size();
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (xOf(text, static_cast<std::size_t>(middle)) <= x) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    if (low < text.size()) {
        const int left = xOf(text, static_cast<std::size_t>(low));
        const int right = xOf(text, static_cast<std::size_t>(low) + 1);
        if (x - left > right - x) {
            ++low;
        }
    }
    if (low > 0 && low < text.size() && text.at(low).isLowSurrogate()) {
        --low;
    }
    return {line, static_cast<std::size_t>(low)};
}

void LogView::noteWidth(const QString& text) {
    widestPx_ = std::max(widestPx_, fontMetrics().horizontalAdvance(shown(text)));
}

void LogView::updateScrollBars() {
    // A scroll bar repaints, with what lies behind it, on every change of its steps, even to the
    // same values: a busy log shows new lines five times a second.
    const auto setSteps = [](QScrollBar* bar, int single, int page) {
        if (bar->singleStep() != single) {
            bar->setSingleStep(single);
        }
        if (bar->pageStep() != page) {
            bar->setPageStep(page);
        }
    };
    const int rows = visibleRows();
    // The scroll area answers a new range by laying out and repainting both bars, which never
    // move here: they are always shown. Without the signal only the bar whose range changed
    // repaints; the view is repainted by whoever changed the lines.
    const auto setRange = [](QScrollBar* bar, int maximum) {
        const QSignalBlocker quiet(bar);
        bar->setRange(0, maximum);
    };
    QScrollBar* vertical = verticalScrollBar();
    setSteps(vertical, 1, rows);
    setRange(vertical,
             static_cast<int>(std::max<std::size_t>(rowCount(), static_cast<std::size_t>(rows)) -
                              static_cast<std::size_t>(rows)));
    QScrollBar* horizontal = horizontalScrollBar();
    setSteps(horizontal, std::max(1, fontMetrics().averageCharWidth() * 2), viewport()->width());
    setRange(horizontal, std::max(0, widestPx_ + kLeftMargin + kRightMargin - viewport()->width()));
}

void LogView::ensureCursorVisible() {
    const Place cursor = selection_.cursor();
    QScrollBar* vertical = verticalScrollBar();
    const auto top = static_cast<std::size_t>(vertical->value());
    const auto rows = static_cast<std::size_t>(visibleRows());
    if (cursor.line < top) {
        vertical->setValue(static_cast<int>(cursor.line));
    } else if (cursor.line >= top + rows) {
        vertical->setValue(static_cast<int>(cursor.line + 1 - rows));
    }
    QScrollBar* horizontal = horizontalScrollBar();
    const int x = xOf(lineText(cursor.line), cursor.column) + kLeftMargin;
    if (x < horizontal->value()) {
        horizontal->setValue(std::max(0, x - kRightMargin));
    } else if (x > horizontal->value() + viewport()->width() - kBreakWidth) {
        horizontal->setValue(x - viewport()->width() + kRightMargin);
    }
}

void LogView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QPalette colours = palette();
    // The selection keeps its colours when the view loses focus.
    const QColor highlight = colours.color(QPalette::Active, QPalette::Highlight);
    const QColor highlightedText = colours.color(QPalette::Active, QPalette::HighlightedText);
    const QColor textColour = colours.color(QPalette::Text);
    painter.setFont(font());

    const auto top = static_cast<std::size_t>(verticalScrollBar()->value());
    const int left = kLeftMargin - horizontalScrollBar()->value();
    const int width = viewport()->width();
    const Place from = selection_.start();
    const Place to = selection_.end();
    const Place cursor = selection_.cursor();
    const std::size_t rows = static_cast<std::size_t>(visibleRows()) + 1;
    const std::size_t count = document_.lineCount();
    for (std::size_t row = 0; row < rows && top + row < std::max<std::size_t>(count, 1); ++row) {
        const std::size_t line = top + row;
        const int y = static_cast<int>(row) * rowHeight_;
        QString text = shown(lineText(line));
        if (line == from.line || line == to.line || (line > from.line && line < to.line)) {
            if (selection_.hasSelection()) {
                const std::size_t start = line == from.line ? from.column : 0;
                const bool throughBreak = line < to.line;
                const std::size_t end =
                    line == to.line ? to.column : static_cast<std::size_t>(text.size());
                const int x0 = left + xOf(text, start);
                const int x1 = left + xOf(text, end) + (throughBreak ? kBreakWidth : 0);
                const QRect selected(x0, y, x1 - x0, rowHeight_);
                painter.fillRect(selected, highlight);
                painter.setPen(textColour);
                painter.drawText(left, y + ascent_, text);
                painter.save();
                painter.setClipRect(selected);
                painter.setPen(highlightedText);
                painter.drawText(left, y + ascent_, text);
                painter.restore();
                continue;
            }
        }
        painter.setPen(textColour);
        if (line == cursor.line && !preedit_.isEmpty()) {
            const int at = static_cast<int>(cursor.column);
            const int start = left + xOf(text, cursor.column);
            text.insert(at, preedit_);
            painter.drawText(left, y + ascent_, text);
            const int end = start + fontMetrics().horizontalAdvance(preedit_);
            painter.drawLine(start, y + rowHeight_ - 1, end, y + rowHeight_ - 1);
        } else if (!text.isEmpty()) {
            painter.drawText(left, y + ascent_, text);
        }
    }
    if (hasFocus() && cursor.line >= top && cursor.line < top + rows) {
        const QString text = lineText(cursor.line);
        const int x = left + xOf(text, cursor.column) +
                      (preedit_.isEmpty() ? 0 : fontMetrics().horizontalAdvance(preedit_));
        const int y = static_cast<int>(cursor.line - top) * rowHeight_;
        if (x >= 0 && x < width) {
            painter.fillRect(QRect(x, y, 1, rowHeight_), textColour);
        }
    }
}

void LogView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    QScrollBar* bar = verticalScrollBar();
    const bool atEnd = bar->value() == bar->maximum();
    updateScrollBars();
    if (atEnd) {
        bar->setValue(bar->maximum());
    }
}

void LogView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        const QFontMetrics metrics(font());
        rowHeight_ = std::max(1, metrics.lineSpacing());
        ascent_ = metrics.ascent();
        widestPx_ = 0;
        updateScrollBars();
    }
    QAbstractScrollArea::changeEvent(event);
}

void LogView::scrollContentsBy(int, int) {
    viewport()->update();
}

bool LogView::moveByKey(QKeyEvent* event) {
    using Move = LogSelection::Move;
    struct Keys {
        QKeySequence::StandardKey move;
        QKeySequence::StandardKey select;
        Move to;
    };
    const Keys moves[] = {
        {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, Move::NextCharacter},
        {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar,
         Move::PreviousCharacter},
        {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, Move::NextLine},
        {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, Move::PreviousLine},
        {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, Move::NextPage},
        {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, Move::PreviousPage},
        {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, Move::StartOfLine},
        {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, Move::EndOfLine},
        {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument,
         Move::StartOfText},
        {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, Move::EndOfText},
    };
    for (const Keys& keys : moves) {
        if (event->matches(keys.move) || event->matches(keys.select)) {
            moveCursor(selection_.moved(keys.to, static_cast<std::size_t>(visibleRows())),
                       event->matches(keys.select));
            return true;
        }
    }
    return false;
}

void LogView::keyPressEvent(QKeyEvent* event) {
    const std::pair<QKeySequence::StandardKey, void (LogView::*)()> commands[] = {
        {QKeySequence::Undo, &LogView::N15Click},  {QKeySequence::SelectAll, &LogView::N20Click},
        {QKeySequence::Cut, &LogView::N17Click},   {QKeySequence::Copy, &LogView::N18Click},
        {QKeySequence::Paste, &LogView::N19Click},
    };
    for (const auto& [keys, handler] : commands) {
        if (event->matches(keys)) {
            (this->*handler)();
            return;
        }
    }
    if (moveByKey(event)) {
        return;
    }
    switch (event->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            beforeEdit();
            if (selection_.deleteAround(event->key() == Qt::Key_Delete)) {
                afterEdit();
            }
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            insertTyped(QStringLiteral("\n"));
            return;
        default:
            break;
    }
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).isPrint() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        insertTyped(text);
        return;
    }
    if (event->key() == Qt::Key_Tab) {
        insertTyped(QStringLiteral("\t"));
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void LogView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        moveCursor(placeAt(event->position().toPoint()),
                   (event->modifiers() & Qt::ShiftModifier) != 0);
    }
}

void LogView::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) {
        moveCursor(placeAt(event->position().toPoint()), true);
    }
}

void LogView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // A double click takes the run of non-blank characters under the pointer: a card number,
    // a stamp, a frame.
    selection_.selectWordAt(placeAt(event->position().toPoint()));
    viewport()->update();
}

void LogView::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty() || selection_.hasSelection()) {
        if (!event->commitString().isEmpty()) {
            insertTyped(event->commitString());
        }
    }
    preedit_ = event->preeditString();
    viewport()->update();
    event->accept();
}

QVariant LogView::inputMethodQuery(Qt::InputMethodQuery query) const {
    const Place cursor = selection_.cursor();
    const Place anchor = selection_.anchor();
    const QString line = lineText(cursor.line);
    switch (query) {
        case Qt::ImEnabled:
            return true;
        case Qt::ImCursorRectangle: {
            const int x = kLeftMargin - horizontalScrollBar()->value() + xOf(line, cursor.column);
            const auto row = static_cast<long>(cursor.line) - verticalScrollBar()->value();
            const QRect inViewport(x, static_cast<int>(row) * rowHeight_, 1, rowHeight_);
            return inViewport.translated(viewport()->pos());
        }
        case Qt::ImFont:
            return font();
        case Qt::ImCursorPosition:
            return static_cast<int>(cursor.column);
        case Qt::ImAnchorPosition:
            return static_cast<int>(anchor.line == cursor.line ? anchor.column : cursor.column);
        case Qt::ImSurroundingText:
            return line;
        case Qt::ImCurrentSelection:
            return selectedText();
        case Qt::ImHints:
            return static_cast<int>(Qt::ImhMultiLine);
        default:
            return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void LogView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void LogView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void LogView::MenuItem1Click() {
    flush();
    if (!document_.isEmpty()) {
        // An edit, unlike clear(), leaves a step the operator can undo.
        beforeEdit();
        selection_.replace({}, selection_.endPlace(), {}, false);
        afterEdit();
    }
}

void LogView::MenuItem2Click() {
    emit saveRequested();
}

void LogView::N15Click() {
    // Undo first; the queued lines still come right after, at the end.
    showAwaitingLines();
    if (selection_.undo()) {
        if (document_.isEmpty()) {
            widestPx_ = 0;
        }
        updateScrollBars();
        ensureCursorVisible();
        viewport()->update();
    }
    flush();
}

void LogView::N20Click() {
    flush();
    selection_.selectAll();
    viewport()->update();
}

void LogView::N17Click() {
    if (selection_.hasSelection()) {
        N18Click();
        replaceSelection({});
    }
}

void LogView::N18Click() {
    if (selection_.hasSelection()) {
        QApplication::clipboard()->setText(selectedText());
    }
}

void LogView::N19Click() {
    const QString text = QApplication::clipboard()->text();
    if (!text.isEmpty()) {
        replaceSelection(text);
    }
}

void LogView::contextMenuEvent(QContextMenuEvent* event) {
    menu_->exec(event->globalPos());
}
