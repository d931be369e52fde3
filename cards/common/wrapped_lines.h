#pragma once
// Long summaries and explanations as lines an operator reads in a terminal or the log without
// scrolling sideways.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rfid::cards {

// No line of a procedure's output grows wider.
constexpr std::size_t kWidestLine = 100;

// `text` after `indent`, broken after the last "; " or ", " that keeps a line within `width`
// (or, where there is none, the last ": "), the lines it goes on to after `carryIndent`. A part
// with no break in it stays whole, however wide.
std::vector<std::string> wrappedLines(std::string_view text, std::string_view indent,
                                      std::string_view carryIndent,
                                      std::size_t width = kWidestLine);

}  // namespace rfid::cards
