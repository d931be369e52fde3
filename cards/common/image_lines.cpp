#include "cards/common/image_lines.h"

#include <algorithm>

#include "link/hex_text.h"

namespace rfid::cards {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::string forEachLine(std::string_view text,
                        const std::function<std::string(std::string_view line)>& line) {
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    for (std::size_t number = 1; !text.empty(); ++number) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view current = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (current.ends_with('\r')) {
            current.remove_suffix(1);
        }
        std::string error = current.size() > kLongestImageLine
                                ? "longer than " + std::to_string(kLongestImageLine) + " characters"
                                : line(current);
        if (!error.empty()) {
            return "line " + std::to_string(number) + ": " + error;
        }
    }
    return {};
}

std::string readUnitLine(std::string_view line, std::size_t unitBytes,
                         std::vector<ImageByte>& out) {
    std::string digits;
    for (const char c : line) {
        if (hexValue(c) >= 0 || c == '-') {
            digits += c;
        } else if (!isBlank(c)) {
            return "only hex digits, - and blanks may stand in a " + std::to_string(unitBytes) +
                   "-byte line";
        }
    }
    if (digits.size() != unitBytes * 2) {
        return "a line holds " + std::to_string(unitBytes * 2) +
               " hex digits or dashes, this one " + std::to_string(digits.size());
    }
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const int high = hexValue(digits[i]);
        const int low = hexValue(digits[i + 1]);
        if (high >= 0 && low >= 0) {
            out.emplace_back(static_cast<std::uint8_t>(high * 16 + low));
        } else if (digits[i] == '-' && digits[i + 1] == '-') {
            out.emplace_back(std::nullopt);
        } else {
            return "byte " + std::to_string(i / 2 + 1) + " is half a dash";
        }
    }
    return {};
}

std::string unitLine(std::span<const ImageByte> bytes, bool spaced) {
    std::string text;
    for (const ImageByte& byte : bytes) {
        if (spaced && !text.empty()) {
            text += ' ';
        }
        text += byte ? hexByte(*byte) : "--";
    }
    return text;
}

bool isBlankLine(std::string_view line) {
    return std::all_of(line.begin(), line.end(), isBlank);
}

}  // namespace rfid::cards
