#pragma once
// Numbers of blocks or pages as a summary names them.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rfid::cards {

// A block, page or sector number in hex, as summaries and --start name it: "2A".
std::string numberText(int number);

// The numbers in hex, runs of neighbours joined, after the noun ("block") or its plural:
// "block 2A", "blocks 14-17, 2A". `numbers` is in ascending order.
std::string ranges(std::string_view noun, const std::vector<int>& numbers);
// The same with each number written by `text`.
std::string ranges(std::string_view noun, const std::vector<int>& numbers,
                   const std::function<std::string(int)>& text);

}  // namespace rfid::cards
