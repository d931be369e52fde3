#include "app/saving/rtf_document.h"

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
void appendUnicodeEscape(std::string& out, std::uint16_t unit) {
    out += "\\u";
    out += std::to_string(static_cast<std::int16_t>(unit));
    out += '?';
}

void appendCharacter(std::string& out, char32_t c) {
    switch (c) {
        case '\\':
        case '{':
        case '}':
            out += '\\';
            out += static_cast<char>(c);
            return;
        case '\t':
            out += "\\tab ";
            return;
        default:
            break;
    }
    if (c >= 0x20 && c < 0x7F) {
        out += static_cast<char>(c);
    } else if (c < 0x10000) {
        // Control characters too: raw, a reader would drop them.
        appendUnicodeEscape(out, static_cast<std::uint16_t>(c));
    } else {
        const char32_t offset = c - 0x10000;
        appendUnicodeEscape(out, static_cast<std::uint16_t>(0xD800 + (offset >> 10)));
        appendUnicodeEscape(out, static_cast<std::uint16_t>(0xDC00 + (offset & 0x3FF)));
    }
}

}  // namespace

RtfStream::RtfStream(Write write) : write_(std::move(write)) {
    buffer_.reserve(kBlockBytes + kBlockBytes / 4);
    buffer_ += kHeader;
    buffer_ += kBodyStart;
}

bool RtfStream::drainIfFull() {
    if (buffer_.size() >= kBlockBytes) {
        ok_ = ok_ && write_(buffer_);
        buffer_.clear();
    }
    return ok_;
}

bool RtfStream::line(std::string_view utf8) {
    if (!ok_) {
        return false;
    }
    for (std::size_t at = 0; at < utf8.size();) {
        appendCharacter(buffer_, nextCodePoint(utf8, at));
        // A line of any length still goes out in blocks.
        if (buffer_.size() >= kBlockBytes && !drainIfFull()) {
            return false;
        }
    }
    buffer_ += kParagraphEnd;
    return drainIfFull();
}

bool RtfStream::finish() {
    if (!ok_) {
        return false;
    }
    buffer_ += '}';
    ok_ = write_(buffer_);
    buffer_.clear();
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
