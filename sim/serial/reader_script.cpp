/*
 * Turns one command-line argument into a Step. parseStep settles the bare words first, then splits
 * the text at its first colon and reads the rest as a count for pause and burst, or as hex bytes
 * for the other names. A malformed value and an unknown name both give an empty result, so the
 * caller cannot tell them apart.
 */
#include "sim/serial/reader_script.h"

#include <array>
#include <cctype>
#include <charconv>
#include <string_view>

namespace rfidsim::serial {
namespace {

struct CardType {
    std::string_view name;
    std::uint8_t code;
};

// The names are matched exactly, in lower case; the code becomes the second byte of the detection
// message.
constexpr std::array<CardType, 5> kCardTypes = {{
    {"s50", 0x01},
    {"ultralight", 0x02},
    {"typeb", 0x03},
    {"idcard", 0x04},
    {"iso15693", 0x05},
}};

// Hex pairs; blanks between bytes are allowed.
std::optional<std::vector<std::uint8_t>> parseHex(std::string_view text) {
    std::string digits;
    // Blanks are dropped wherever they stand, so "1 2" reads as the byte 12. An empty text gives
    // no bytes rather than a failure, which makes "hex:" a step that sends nothing.
    for (const char c : text) {
        if (std::isxdigit(static_cast<unsigned char>(c))) {
            digits += c;
        } else if (c != ' ') {
            return std::nullopt;
        }
    }
    if (digits.size() % 2 != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        std::uint8_t byte = 0;
        // Cannot fail: the loop above let through hex digits alone, and two of them fit a byte.
        std::from_chars(digits.data() + i, digits.data() + i + 2, byte, 16);
        bytes.push_back(byte);
    }
    return bytes;
}

// Takes 0 to `most`. The text must be used up, so "150ms" fails; from_chars accepts a minus sign,
// hence the test for negative values.
std::optional<int> parseCount(std::string_view text, int most) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > most) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<Step> parseStep(const std::string& text) {
    Step step;
    // Kept as typed, because main repeats it in its "done" line.
    step.text = text;
    if (text == "close") {
        step.kind = Step::Kind::Close;
        return step;
    }
    if (text == "wait") {
        step.kind = Step::Kind::Wait;
        return step;
    }
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) {
        return std::nullopt;
    }
    const std::string_view name = std::string_view(text).substr(0, colon);
    const std::string_view value = std::string_view(text).substr(colon + 1);
    if (name == "pause") {
        // At most one hour.
        const std::optional<int> ms = parseCount(value, 3'600'000);
        if (!ms) {
            return std::nullopt;
        }
        step.kind = Step::Kind::Pause;
        step.pauseMs = *ms;
        return step;
    }
    if (name == "burst") {
        // At most 1,048,576 bytes, which bounds the memory taken by the assign below.
        const std::optional<int> count = parseCount(value, 1 << 20);
        if (!count) {
            return std::nullopt;
        }
        step.kind = Step::Kind::Burst;
        step.bytes.assign(static_cast<std::size_t>(*count), 0x55);
        return step;
    }
    std::optional<std::vector<std::uint8_t>> bytes = parseHex(value);
    if (!bytes) {
        return std::nullopt;
    }
    if (name == "hex") {
        // The kind stays at its default, Send, here and for the card types below.
        step.bytes = std::move(*bytes);
        return step;
    }
    for (const CardType& type : kCardTypes) {
        if (name == type.name) {
            // "typeb:A1B2" becomes 00 03 A1 B2. The identifier's length is not checked: "typeb:"
            // gives 00 03 alone.
            step.bytes = {0x00, type.code};
            step.bytes.insert(step.bytes.end(), bytes->begin(), bytes->end());
            return step;
        }
    }
    return std::nullopt;
}

}  // namespace rfidsim::serial
