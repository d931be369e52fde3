#pragma once
// Reading values of the field description, for the reader's part and every card family alike.
// Each takes `where`, the place of the value in the description ("reader.serial",
// "sectors.1.key_a"; empty for a card's own object, whose place the description adds), and
// throws FieldError naming it when the value is unusable.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rfid::sim {

// Thrown for a description that cannot be used; the text says where and why.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The most levels of objects and lists a description may nest; the format itself uses five.
inline constexpr std::size_t kDeepestNesting = 8;

// `value` as JSON text for an error message: at most the first 40 characters, and when cut, how
// long the value is. A description may hold any amount of text, the message goes to the
// operator's screen, and the value is never written out whole on the way.
std::string shown(const nlohmann::json& value);

// `text` for an error message: at most its first `longest` characters, and when cut, its length.
std::string shownText(std::string_view text, std::size_t longest);

// Exactly `count` bytes as hex text; blanks between the digits are allowed.
std::vector<std::uint8_t> hexBytes(const nlohmann::json& value, std::size_t count,
                                   const std::string& where);

std::uint8_t hexByte(const nlohmann::json& value, const std::string& where);

void requireObject(const nlohmann::json& value, const std::string& where);

// Refuses the first key of `object` that is not in `known`.
void rejectUnknownKeys(const nlohmann::json& object, std::initializer_list<std::string_view> known,
                       const std::string& where);

}  // namespace rfid::sim
