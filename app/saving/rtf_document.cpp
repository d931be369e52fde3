#include "app/saving/rtf_document.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string_view>

namespace rfid {
namespace {

constexpr std::string_view kHeader =
    "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}";
// One fallback character follows each \u escape; readers that know \u skip it.
constexpr std::string_view kBodyStart = "\\uc1\\pard\r\n";
constexpr std::string_view kParagraphEnd = "\\par\r\n";
constexpr char32_t kReplacement = 0xFFFD;
// The size of the blocks the stream hands to its writer.
constexpr std::size_t kBlockBytes = 64 * 1024;

// Decodes the code point starting at `at` and moves `at` past it; a malformed sequence
// (truncated, overlong, a surrogate, beyond U+10FFFF) yields U+FFFD for its first byte.
char32_t nextCodePoint(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++at;
        return kReplacement;
    }
    if (at + length > text.size()) {
        ++at;
        return kReplacement;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            ++at;
            return kReplacement;
        }
        value = (value << 6) | (next & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++at;
        return kReplacement;
    }
    at += length;
    return value;
}

// RTF's \u takes a signed 16-bit number: code units from 0x8000 up are written negative.
char* unicodeEscape(char* out, std::uint16_t unit) {
    *out++ = '\\';
    *out++ = 'u';
    out = std::to_chars(out, out + 6, static_cast<std::int16_t>(unit)).ptr;
    *out++ = '?';
    return out;
}

// The ASCII characters that stand for themselves.
constexpr std::array<bool, 128> kPlain = [] {
    std::array<bool, 128> plain{};
    for (int c = 0x20; c < 0x7F; ++c) {
        plain[static_cast<std::size_t>(c)] = c != '\\' && c != '{' && c != '}';
    }
    return plain;
}();

// A line is escaped a piece at a time, so that a line of any length still goes out in blocks.
constexpr std::size_t kPieceBytes = 4096;
// The most one byte of a line can become: "\u-3?" for a byte that is not UTF-8, "\tab " for a
// tab; a character of several bytes takes fewer a byte ("\u-10179?\u-8704?" for four).
constexpr std::size_t kWidestPerByte = 5;
// A piece may end inside a character, which is then taken whole: up to 3 bytes more.
constexpr std::size_t kWidestPiece = (kPieceBytes + 3) * kWidestPerByte;

// Escapes `text` from `at` until `end` (or just past it, to end a character there) into `out`;
// returns the end of what it wrote.
char* escapePiece(std::string_view text, std::size_t& at, std::size_t end, char* out) {
    while (at < end) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80 && kPlain[byte]) {
            *out++ = static_cast<char>(byte);
            ++at;
            continue;
        }
        if (byte == '\\' || byte == '{' || byte == '}') {
            *out++ = '\\';
            *out++ = static_cast<char>(byte);
            ++at;
            continue;
        }
        if (byte == '\t') {
            out = std::copy_n("\\tab ", 5, out);
            ++at;
            continue;
        }
        // Control characters too: raw, a reader would drop them.
        const char32_t c = nextCodePoint(text, at);
        if (c < 0x10000) {
            out = unicodeEscape(out, static_cast<std::uint16_t>(c));
        } else {
            const char32_t offset = c - 0x10000;
            out = unicodeEscape(out, static_cast<std::uint16_t>(0xD800 + (offset >> 10)));
            out = unicodeEscape(out, static_cast<std::uint16_t>(0xDC00 + (offset & 0x3FF)));
        }
    }
    return out;
}

}  // namespace

RtfStream::RtfStream(Write write)
    : write_(std::move(write)),
      buffer_(kBlockBytes + kWidestPiece + kParagraphEnd.size() + 1, '\0') {
    put(kHeader);
    put(kBodyStart);
}

void RtfStream::put(std::string_view bytes) {
    std::copy(bytes.begin(), bytes.end(), buffer_.begin() + static_cast<std::ptrdiff_t>(used_));
    used_ += bytes.size();
}

bool RtfStream::drainIfFull() {
    if (used_ >= kBlockBytes) {
        ok_ = ok_ && write_(std::string_view(buffer_.data(), used_));
        used_ = 0;
    }
    return ok_;
}

bool RtfStream::line(std::string_view utf8) {
    if (!ok_) {
        return false;
    }
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t end = std::min(utf8.size(), at + kPieceBytes);
        char* const start = buffer_.data() + used_;
        used_ += static_cast<std::size_t>(escapePiece(utf8, at, end, start) - start);
        if (!drainIfFull()) {
            return false;
        }
    }
    put(kParagraphEnd);
    return drainIfFull();
}

bool RtfStream::finish() {
    if (!ok_) {
        return false;
    }
    put("}");
    ok_ = write_(std::string_view(buffer_.data(), used_));
    used_ = 0;
    return ok_;
}

std::string rtfDocument(std::span<const std::string> lines) {
    std::string out;
    RtfStream stream([&out](std::string_view bytes) {
        out += bytes;
        return true;
    });
    for (const std::string& line : lines) {
        stream.line(line);
    }
    stream.finish();
    return out;
}

}  // namespace rfid
