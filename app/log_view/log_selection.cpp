#include "app/log_view/log_selection.h"

#include <QStringList>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> utf8Lines(const QString& text) {
    std::vector<std::string> lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        lines.push_back(line.toStdString());
    }
    return lines;
}

}  // namespace

QString LogSelection::line(std::size_t index) const {
    if (index >= document_.lineCount()) {
        return {};
    }
    const std::string_view text = document_.line(index);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

LogSelection::Place LogSelection::start() const {
    return std::min(cursor_, anchor_);
}

LogSelection::Place LogSelection::end() const {
    return std::max(cursor_, anchor_);
}

QString LogSelection::selectedText() const {
    const Place from = start();
    const Place to = end();
    if (from == to) {
        return {};
    }
    if (from.line == to.line) {
        return line(from.line).mid(static_cast<qsizetype>(from.column),
                                   static_cast<qsizetype>(to.column - from.column));
    }
    QString text = line(from.line).mid(static_cast<qsizetype>(from.column));
    for (std::size_t index = from.line + 1; index < to.line; ++index) {
        text += QLatin1Char('\n');
        text += line(index);
    }
    text += QLatin1Char('\n');
    text += line(to.line).left(static_cast<qsizetype>(to.column));
    return text;
}

LogSelection::Place LogSelection::endPlace() const {
    if (document_.isEmpty()) {
        return {};
    }
    const std::size_t last = document_.lineCount() - 1;
    return {last, static_cast<std::size_t>(line(last).size())};
}

LogSelection::Place LogSelection::clamped(Place place) const {
    if (document_.isEmpty()) {
        return {};
    }
    place.line = std::min(place.line, document_.lineCount() - 1);
    place.column = std::min(place.column, static_cast<std::size_t>(line(place.line).size()));
    return place;
}

LogSelection::Place LogSelection::step(bool forward) const {
    const QString text = line(cursor_.line);
    Place to = cursor_;
    if (forward) {
        if (to.column < static_cast<std::size_t>(text.size())) {
            to.column += text.at(static_cast<qsizetype>(to.column)).isHighSurrogate() ? 2 : 1;
        } else if (to.line + 1 < document_.lineCount()) {
            to = {to.line + 1, 0};
        }
    } else if (to.column > 0) {
        to.column -=
            to.column > 1 && text.at(static_cast<qsizetype>(to.column) - 1).isLowSurrogate() ? 2
                                                                                             : 1;
    } else if (to.line > 0) {
        to = {to.line - 1, static_cast<std::size_t>(line(to.line - 1).size())};
    }
    return to;
}

LogSelection::Place LogSelection::moved(Move move, std::size_t pageLines) const {
    // An empty text still has the one row the cursor stands in.
    const std::size_t lastLine = std::max<std::size_t>(1, document_.lineCount()) - 1;
    const auto up = [this](std::size_t lines) -> Place {
        return {cursor_.line - std::min(cursor_.line, lines), cursor_.column};
    };
    const auto down = [this, lastLine](std::size_t lines) -> Place {
        return {std::min(lastLine, cursor_.line + lines), cursor_.column};
    };
    switch (move) {
        case Move::NextCharacter:
            return step(true);
        case Move::PreviousCharacter:
            return step(false);
        case Move::NextLine:
            return down(1);
        case Move::PreviousLine:
            return up(1);
        case Move::NextPage:
            return down(pageLines);
        case Move::PreviousPage:
            return up(pageLines);
        case Move::StartOfLine:
            return {cursor_.line, 0};
        case Move::EndOfLine:
            return {cursor_.line, static_cast<std::size_t>(line(cursor_.line).size())};
        case Move::StartOfText:
            return {};
        case Move::EndOfText:
            return endPlace();
    }
    return cursor_;
}

void LogSelection::moveTo(Place place, bool keepAnchor) {
    cursor_ = clamped(place);
    if (!keepAnchor) {
        anchor_ = cursor_;
    }
}

void LogSelection::selectWordAt(Place place) {
    const QString text = line(place.line);
    auto first = static_cast<qsizetype>(place.column);
    auto last = first;
    while (first > 0 && !text.at(first - 1).isSpace()) {
        --first;
    }
    while (last < text.size() && !text.at(last).isSpace()) {
        ++last;
    }
    anchor_ = {place.line, static_cast<std::size_t>(first)};
    cursor_ = {place.line, static_cast<std::size_t>(last)};
}

void LogSelection::selectAll() {
    anchor_ = {};
    cursor_ = endPlace();
}

void LogSelection::replace(Place from, Place to, const QString& text, bool typing) {
    const Place before = cursor_;
    from = clamped(from);
    to = clamped(to);
    if (to < from) {
        std::swap(from, to);
    }
    QString typed = text;
    typed.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    typed.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QString head = line(from.line).left(static_cast<qsizetype>(from.column));
    const QString tail = line(to.line).mid(static_cast<qsizetype>(to.column));
    const std::vector<std::string> lines = utf8Lines(head + typed + tail);
    const std::size_t count = document_.isEmpty() ? 0 : to.line - from.line + 1;
    if (typing) {
        document_.type(from.line, count, lines, before);
    } else {
        document_.replace(from.line, count, lines, before);
    }
    const qsizetype lastBreak = typed.lastIndexOf(QLatin1Char('\n'));
    const std::size_t lastLine = from.line + static_cast<std::size_t>(typed.count('\n'));
    const std::size_t column = lastBreak < 0
                                   ? from.column + static_cast<std::size_t>(typed.size())
                                   : static_cast<std::size_t>(typed.size() - lastBreak - 1);
    cursor_ = anchor_ = clamped({lastLine, column});
}

bool LogSelection::deleteAround(bool forward) {
    if (hasSelection()) {
        replace(anchor_, cursor_, {}, false);
        return true;
    }
    const Place other = step(forward);
    if (other == cursor_) {
        return false;
    }
    replace(cursor_, other, {}, true);
    return true;
}

bool LogSelection::undo() {
    if (!document_.canUndo()) {
        return false;
    }
    const Place before = document_.undo();
    cursor_ = anchor_ = clamped(before);
    return true;
}
