#include "link/reply.h"

namespace rfid {

std::string charsFrom(std::string_view text, std::size_t first, std::size_t count) {
    if (first == 0 || first > text.size()) {
        return {};
    }
    return std::string(text.substr(first - 1, count));
}

std::string chars(std::string_view text, std::size_t first, std::size_t last) {
    if (last < first) {
        return {};
    }
    return charsFrom(text, first, last - first + 1);
}

Outcome classifyReply(std::string_view receivedHex) {
    if (receivedHex.empty()) {
        return Outcome::NoReply;
    }
    const std::string status = chars(receivedHex, 7, 8);
    if (status == "00") {
        return Outcome::Success;
    }
    if (status == "01") {
        return Outcome::Failure;
    }
    return Outcome::Damaged;
}

}  // namespace rfid
