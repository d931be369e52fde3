#pragma once

#include <string>
#include <vector>

namespace rfid::cli {

// Block numbers in hex, runs of neighbours joined: "block 2A", "blocks 14-17, 2A". `blocks` is
// in ascending order.
std::string blockRanges(const std::vector<int>& blocks);

}  // namespace rfid::cli
