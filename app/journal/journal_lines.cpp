#include "app/journal/journal_lines.h"

#include <algorithm>
#include <utility>

namespace rfid {
namespace {

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::string cutLineMark(std::uint64_t droppedBytes) {
    return "（此行过长，其后 " + std::to_string(droppedBytes) + " 字节未保留）";
}

JournalLines::JournalLines(Each each, std::size_t lineLimit)
    : each_(std::move(each)), lineLimit_(std::max<std::size_t>(lineLimit, 4)) {}

void JournalLines::take(std::string_view piece) {
    const std::size_t room = lineLimit_ - std::min(lineLimit_, carried_.size());
    carried_.append(piece.substr(0, room));
    dropped_ += piece.size() - std::min(piece.size(), room);
}

void JournalLines::giveCarried() {
    if (dropped_ != 0) {
        // Cut before a character the bound split, so that the line stays whole characters.
        std::size_t end = carried_.size();
        std::size_t back = 0;
        while (back < 3 && end > back && isContinuationByte(carried_[end - 1 - back])) {
            ++back;
        }
        if (end > back) {
            const auto lead = static_cast<unsigned char>(carried_[end - 1 - back]);
            const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            if (length > 1 && back + 1 < length) {
                end -= back + 1;
            }
        }
        dropped_ += carried_.size() - end;
        carried_.resize(end);
        carried_ += cutLineMark(dropped_);
    }
    each_(carried_);
    carried_.clear();
    dropped_ = 0;
}

void JournalLines::add(std::string_view bytes) {
    for (std::size_t end; (end = bytes.find('\n')) != std::string_view::npos;) {
        if (carried_.empty() && dropped_ == 0 && end <= lineLimit_) {
            each_(bytes.substr(0, end));
        } else {
            take(bytes.substr(0, end));
            giveCarried();
        }
        bytes.remove_prefix(end + 1);
    }
    take(bytes);
}

void JournalLines::finish() {
    if (!carried_.empty() || dropped_ != 0) {
        giveCarried();
    }
}

}  // namespace rfid
