#pragma once
// The wait-time field: the pause in milliseconds between two passes of every continuous loop.

#include <optional>
#include <string>
#include <string_view>

namespace rfid {

inline constexpr std::string_view kDefaultWaitTime = "100";

// A decimal integer as the loops read the pause fields: an optional sign and at least one digit,
// nothing else, within int's range. nullopt otherwise.
std::optional<int> readWholeNumber(std::string_view text);

// What the field holds after a change to `text`: the text itself when it reads as an integer of
// zero or more, else kDefaultWaitTime.
std::string waitTimeText(std::string_view text);

}  // namespace rfid
