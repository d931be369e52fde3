#pragma once
// Decimal whole numbers as the window's number fields hold them (pauses, periods, the wait time).

#include <optional>
#include <string_view>

namespace rfid {

// A decimal integer: an optional sign and at least one digit, nothing else, within int's range.
// nullopt otherwise.
std::optional<int> readWholeNumber(std::string_view text);

// The wait of a loop after a pass: the pause field's milliseconds plus the loop's margin, kept
// from wrapping round to a negative wait. nullopt when the field holds no whole number.
std::optional<int> loopWaitMs(std::string_view pauseText, int marginMs);

}  // namespace rfid
