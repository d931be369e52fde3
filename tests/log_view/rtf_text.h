#pragma once
// A small RTF reader for the tests: it turns a saved log back into its lines, decoding escaped
// characters, \tab, \uN with its one fallback character, and \par, and ignores other words and
// raw line breaks. It reads only the body after the header.

#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rtf_text {

inline void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The lines of `body` (the document without its header and closing brace), or nothing when it
// holds something this reader does not expect (a group, a raw byte above 0x7F, a bad escape).
inline std::optional<std::vector<std::string>> bodyLines(std::string_view body) {
    std::vector<std::string> lines;
    std::string line;
    char16_t highSurrogate = 0;
    const auto addUnit = [&](char16_t unit) {
        if (unit >= 0xD800 && unit < 0xDC00) {
            highSurrogate = unit;
            return;
        }
        if (unit >= 0xDC00 && unit < 0xE000 && highSurrogate != 0) {
            appendUtf8(line, 0x10000 + ((highSurrogate - 0xD800) << 10) + (unit - 0xDC00));
        } else {
            appendUtf8(line, unit);
        }
        highSurrogate = 0;
    };
    for (std::size_t i = 0; i < body.size();) {
        const char c = body[i];
        if (static_cast<unsigned char>(c) > 0x7F || c == '{' || c == '}') {
            return std::nullopt;
        }
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c != '\\') {
            addUnit(static_cast<char16_t>(c));
            ++i;
            continue;
        }
        if (++i == body.size()) {
            return std::nullopt;
        }
        if (body[i] == '\\' || body[i] == '{' || body[i] == '}') {
            addUnit(static_cast<char16_t>(body[i++]));
            continue;
        }
        std::string word;
        while (i < body.size() && std::isalpha(static_cast<unsigned char>(body[i]))) {
            word += body[i++];
        }
        if (word.empty()) {
            return std::nullopt;
        }
        std::string number;
        if (i < body.size() && body[i] == '-') {
            number += body[i++];
        }
        while (i < body.size() && std::isdigit(static_cast<unsigned char>(body[i]))) {
            number += body[i++];
        }
        if (i < body.size() && body[i] == ' ') {
            ++i;
        }
        if (word == "par") {
            lines.push_back(line);
            line.clear();
        } else if (word == "tab") {
            addUnit(u'\t');
        } else if (word == "u") {
            if (number.empty() || i == body.size()) {
                return std::nullopt;
            }
            addUnit(static_cast<char16_t>(static_cast<std::uint16_t>(std::stoi(number))));
            ++i;  // the fallback character
        }
    }
    if (!line.empty()) {
        return std::nullopt;
    }
    return lines;
}

}  // namespace rtf_text
