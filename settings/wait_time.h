#pragma once
// The wait-time field: the pause in milliseconds between two passes of every continuous loop.

#include <string>
#include <string_view>

namespace rfid {

inline constexpr std::string_view kDefaultWaitTime = "100";

// What the field holds after a change to `text`: the text itself when it reads as an integer of
// zero or more, else kDefaultWaitTime.
std::string waitTimeText(std::string_view text);

}  // namespace rfid
