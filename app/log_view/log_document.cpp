#include "app/log_view/log_document.h"

#include <algorithm>
#include <iterator>

void LogDocument::append(std::string_view line) {
    const std::size_t stored = store_.size();
    store_.append(line);
    if (!pieces_.empty()) {
        Piece& last = pieces_.back();
        if (last.source == Source::Store && last.first + last.count == stored) {
            ++last.count;
            ++lineCount_;
            return;
        }
    }
    pieces_.push_back({Source::Store, stored, 1});
    pieceStarts_.push_back(lineCount_);
    ++lineCount_;
}

std::string_view LogDocument::line(std::size_t index) const {
    const auto after = std::upper_bound(pieceStarts_.begin(), pieceStarts_.end(), index);
    const auto at = static_cast<std::size_t>(std::distance(pieceStarts_.begin(), after) - 1);
    const Piece& piece = pieces_[at];
    const std::size_t inPiece = piece.first + (index - pieceStarts_[at]);
    if (piece.source == Source::Store) {
        return store_.line(inPiece);
    }
    return edited_[inPiece];
}

std::size_t LogDocument::splitAt(std::size_t index) {
    if (index >= lineCount_) {
        return pieces_.size();
    }
    const auto after = std::upper_bound(pieceStarts_.begin(), pieceStarts_.end(), index);
    const auto at = static_cast<std::size_t>(std::distance(pieceStarts_.begin(), after) - 1);
    const std::size_t offset = index - pieceStarts_[at];
    if (offset == 0) {
        return at;
    }
    const Piece whole = pieces_[at];
    pieces_[at].count = offset;
    pieces_.insert(pieces_.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                   {whole.source, whole.first + offset, whole.count - offset});
    pieceStarts_.insert(pieceStarts_.begin() + static_cast<std::ptrdiff_t>(at) + 1, index);
    return at + 1;
}

void LogDocument::recount() {
    pieceStarts_.clear();
    lineCount_ = 0;
    for (const Piece& piece : pieces_) {
        pieceStarts_.push_back(lineCount_);
        lineCount_ += piece.count;
    }
}

std::vector<LogDocument::Piece> LogDocument::swap(std::size_t first, std::size_t count,
                                                  std::vector<Piece> replacement) {
    const std::size_t from = splitAt(first);
    const std::size_t to = splitAt(first + count);
    const auto begin = pieces_.begin() + static_cast<std::ptrdiff_t>(from);
    const auto end = pieces_.begin() + static_cast<std::ptrdiff_t>(to);
    std::vector<Piece> removed(begin, end);
    const auto at = pieces_.erase(begin, end);
    pieces_.insert(at, replacement.begin(), replacement.end());
    recount();
    return removed;
}

void LogDocument::record(std::size_t first, std::size_t count, std::span<const std::string> lines,
                         Place before, bool typing) {
    first = std::min(first, lineCount_);
    count = std::min(count, lineCount_ - first);
    // A text that is now wholly empty has no lines, as a fresh log has none.
    const bool emptiesText =
        first == 0 && count == lineCount_ && lines.size() == 1 && lines.front().empty();
    std::vector<Piece> replacement;
    if (!emptiesText && !lines.empty()) {
        replacement.push_back({Source::Edited, edited_.size(), lines.size()});
        edited_.insert(edited_.end(), lines.begin(), lines.end());
    }
    const std::size_t inserted = emptiesText ? 0 : lines.size();
    std::vector<Piece> removed = swap(first, count, std::move(replacement));
    const bool joins = typing && typingJoinable_ && !undo_.empty() && undo_.back().first == first &&
                       undo_.back().inserted == count;
    typingJoinable_ = typing;
    if (joins) {
        undo_.back().inserted = inserted;
        return;
    }
    undo_.push_back({first, inserted, std::move(removed), before});
}

void LogDocument::replace(std::size_t first, std::size_t count, std::span<const std::string> lines,
                          Place before) {
    record(first, count, lines, before, false);
}

void LogDocument::type(std::size_t first, std::size_t count, std::span<const std::string> lines,
                       Place before) {
    record(first, count, lines, before, true);
}

LogDocument::Place LogDocument::undo() {
    if (undo_.empty()) {
        return {};
    }
    Step step = std::move(undo_.back());
    undo_.pop_back();
    typingJoinable_ = false;
    swap(step.first, step.inserted, std::move(step.removed));
    return step.before;
}

void LogDocument::clear() {
    pieces_.clear();
    edited_.clear();
    undo_.clear();
    typingJoinable_ = false;
    recount();
}
