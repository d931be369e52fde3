/*
 * Reads hex values out of parsed JSON and words the errors for values that do not fit. The readers
 * check type, digits and length, and throw FieldError on the first mismatch; the message quotes
 * the value through shown, which has BoundedJson write only a limited piece of it. Lengths of
 * texts in messages are counted in UTF-8 characters, not bytes, so that a cut does not split a
 * character.
 */
#include "sim/field_json.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace rfid::sim {
namespace {

// -1 marks a character that is no hex digit; hexBytes relies on it to refuse the text before doing
// arithmetic.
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

constexpr std::size_t kLongestShown = 40;

bool continuesCharacter(char byte) {
    // UTF-8 continuation bytes have 10 as their top bits: of the two bytes C3 A9, C3 & C0 = C0
    // starts a character and A9 & C0 = 80 continues it.
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

std::size_t characterCount(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return !continuesCharacter(c); }));
}

// The first `count` characters of UTF-8 text, never part of one.
std::string_view firstCharacters(std::string_view text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cut comes where the next character starts. With count 2, the bytes 61 C3 A9 62 are
        // cut before 62, which keeps three bytes.
        if (!continuesCharacter(text[i]) && seen++ == count) {
            return text.substr(0, i);
        }
    }
    return text;
}

// A value written as JSON text until it holds more than `longest` characters: texts are taken
// only in part, and each level of nesting writes at least one character, so neither the work
// nor the depth of recursion depends on the size of the value.
class BoundedJson {
public:
    explicit BoundedJson(std::size_t longest) : longest_(longest) {}

    // Stops early once cut, leaving brackets unclosed; shown uses only the start of such text.
    void write(const nlohmann::json& value) {
        if (cut()) {
            return;
        }
        if (value.is_object()) {
            append("{");
            bool first = true;
            for (const auto& [key, member] : value.items()) {
                if (cut()) {
                    return;
                }
                append(first ? "" : ",");
                first = false;
                writeText(key);
                append(":");
                write(member);
            }
            append("}");
        } else if (value.is_array()) {
            append("[");
            bool first = true;
            for (const nlohmann::json& element : value) {
                if (cut()) {
                    return;
                }
                append(first ? "" : ",");
                first = false;
                write(element);
            }
            append("]");
        } else if (value.is_string()) {
            writeText(value.get_ref<const std::string&>());
        } else if (value.is_binary()) {
            append("<" + std::to_string(value.get_binary().size()) + " bytes>");
        } else {
            append(value.dump());
        }
    }

    // Whether more was left than `longest` characters.
    bool cut() const { return characters_ > longest_; }
    const std::string& text() const { return text_; }

private:
    void writeText(std::string_view text) {
        // One character more than the limit is enough to make cut() true for a longer text,
        // without copying the rest.
        const nlohmann::json start(std::string(firstCharacters(text, longest_ + 1)));
        // By default dump throws on invalid UTF-8; here it writes a replacement character, so that
        // making an error text does not itself fail on it.
        append(start.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }

    void append(std::string_view piece) {
        text_ += piece;
        characters_ += characterCount(piece);
    }

    std::size_t longest_;
    std::size_t characters_ = 0;
    std::string text_;
};

}  // namespace

std::string shown(const nlohmann::json& value) {
    BoundedJson written(kLongestShown);
    written.write(value);
    // The quotes count too: a text of 38 plain characters makes 40 and is shown whole, one of 39
    // makes 41 and is cut.
    if (!written.cut()) {
        return written.text();
    }
    // Only texts, objects and lists are ever long enough to be cut.
    const std::size_t length =
        value.is_string() ? characterCount(value.get_ref<const std::string&>()) : value.size();
    const char* unit = value.is_string() ? " characters" : value.is_object() ? " keys" : " values";
    return std::string(firstCharacters(written.text(), kLongestShown)) + "... (" +
           std::to_string(length) + unit + ")";
}

std::string shownText(std::string_view text, std::size_t longest) {
    const std::string_view start = firstCharacters(text, longest);
    if (start.size() == text.size()) {
        return std::string(text);
    }
    return std::string(start) + "... (" + std::to_string(characterCount(text)) + " characters)";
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
    // Also refuses an odd number of digits, so the pairs below are complete. For count 2, "04 A5"
    // leaves 04A5, read as 0 * 16 + 4 = 4 and 10 * 16 + 5 = 165.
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
    // front() is valid because hexBytes returns exactly one byte here or throws.
    return hexBytes(value, 1, where).front();
}

void requireObject(const nlohmann::json& value, const std::string& where) {
    if (!value.is_object()) {
        throw FieldError(at(where, "expected an object, got " + shown(value)));
    }
}

void rejectUnknownKeys(const nlohmann::json& object, std::initializer_list<std::string_view> known,
                       const std::string& where) {
    // Call requireObject first: items() also walks a list, with its indexes as keys.
    for (const auto& [key, value] : object.items()) {
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            // The key comes from the description and may be of any length, so shown quotes and
            // shortens it.
            throw FieldError(at(where, "unknown key " + shown(nlohmann::json(key))));
        }
    }
}

}  // namespace rfid::sim
