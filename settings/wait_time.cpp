#include "settings/wait_time.h"

#include <charconv>

namespace rfid {

std::optional<int> readWholeNumber(std::string_view text) {
    // from_chars takes a minus sign but not a plus sign.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') {
        text.remove_prefix(1);
    }
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || stop != end) {
        return std::nullopt;
    }
    return value;
}

std::string waitTimeText(std::string_view text) {
    const std::optional<int> value = readWholeNumber(text);
    if (!value || *value < 0) {
        return std::string(kDefaultWaitTime);
    }
    return std::string(text);
}

}  // namespace rfid
