#include "link/whole_number.h"

#include <charconv>
#include <climits>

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

std::optional<int> loopWaitMs(std::string_view pauseText, int marginMs) {
    const std::optional<int> pause = readWholeNumber(pauseText);
    if (!pause) {
        return std::nullopt;
    }
    return *pause > INT_MAX - marginMs ? INT_MAX : *pause + marginMs;
}

}  // namespace rfid
