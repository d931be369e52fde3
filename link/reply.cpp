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

std::string replyData(std::string_view reply, std::size_t first, std::size_t last) {
    return chars(reply, 9 + 2 * first, 10 + 2 * last);
}

std::string replyDataToCheck(std::string_view reply, std::size_t first) {
    if (reply.size() < 4) {
        return {};
    }
    return chars(reply, 9 + 2 * first, reply.size() - 4);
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
