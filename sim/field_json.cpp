#include "sim/field_json.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace rfid::sim {
namespace {

int hexValue(char digit) {
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'a' && digit <= 'f') {
        return digit - 'a' + 10;
    }
    if (digit >= 'A' && digit <= 'F') {
        return digit - 'A' + 10;
    }
    return -1;
}

// The message for a value at `where`; a family's checks of its card's own keys have no place
// to name, the field description puts "cards[n]" before them.
std::string at(const std::string& where, const std::string& text) {
    return where.empty() ? text : where + ": " + text;
}

}  // namespace

std::string shown(const nlohmann::json& value) {
    constexpr std::size_t kLongest = 40;
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > kLongest) {
        std::size_t cut = kLongest;
        // Not inside a character of several bytes.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        text.resize(cut);
        text += "...";
    }
    return text;
}

std::vector<std::uint8_t> hexBytes(const nlohmann::json& value, std::size_t count,
                                   const std::string& where) {
    const std::string expected =
        "expected " + std::to_string(count) + " byte" + (count == 1 ? "" : "s") + " as hex text";
    if (!value.is_string()) {
        throw FieldError(at(where, expected + ", got " + shown(value)));
    }
    const std::string& text = value.get_ref<const std::string&>();
    std::string digits;
    for (const char c : text) {
        if (c == ' ') {
            continue;
        }
        if (hexValue(c) < 0) {
            throw FieldError(at(where, expected + ", got " + shown(value)));
        }
        digits.push_back(c);
    }
    if (digits.size() != 2 * count) {
        throw FieldError(at(where, expected + ", got " + shown(value)));
    }
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        bytes.push_back(
            static_cast<std::uint8_t>(hexValue(digits[i]) * 16 + hexValue(digits[i + 1])));
    }
    return bytes;
}

std::uint8_t hexByte(const nlohmann::json& value, const std::string& where) {
    return hexBytes(value, 1, where).front();
}

void requireObject(const nlohmann::json& value, const std::string& where) {
    if (!value.is_object()) {
        throw FieldError(at(where, "expected an object, got " + shown(value)));
    }
}

void rejectUnknownKeys(const nlohmann::json& object, std::initializer_list<std::string_view> known,
                       const std::string& where) {
    for (const auto& [key, value] : object.items()) {
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            throw FieldError(at(where, "unknown key " + shown(nlohmann::json(key))));
        }
    }
}

}  // namespace rfid::sim
