#include "cards/common/image_lines.h"

#include <algorithm>
#include <cctype>

#include "link/hex_text.h"

namespace rfid::cards {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool isHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

std::string forEachLine(std::string_view text,
                        const std::function<std::string(std::string_view line)>& line) {
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    for (std::size_t number = 1; !text.empty(); ++number) {
        // A line ends at LF, CR LF, or a CR alone, as files of old Mac editors end them.
        const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
        const std::string_view current = text.substr(0, end);
        const std::size_t ending = text.substr(end).starts_with("\r\n") ? 2 : 1;
        text.remove_prefix(std::min(end + ending, text.size()));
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
        if (isHex(c) || c == '-') {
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
        const std::string_view pair = std::string_view(digits).substr(i, 2);
        if (isHex(pair[0]) && isHex(pair[1])) {
            out.emplace_back(hexToBytes(pair).front());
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
