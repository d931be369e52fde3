#include "cli/block_ranges.h"

#include <cstdint>

#include "link/hex_text.h"

namespace rfid::cli {

std::string blockRanges(const std::vector<int>& blocks) {
    std::string text;
    for (std::size_t i = 0; i < blocks.size();) {
        std::size_t last = i;
        while (last + 1 < blocks.size() && blocks[last + 1] == blocks[last] + 1) {
            ++last;
        }
        text += text.empty() ? "" : ", ";
        text += hexByte(static_cast<std::uint8_t>(blocks[i]));
        if (last > i) {
            text += "-" + hexByte(static_cast<std::uint8_t>(blocks[last]));
        }
        i = last + 1;
    }
    return (blocks.size() == 1 ? "block " : "blocks ") + text;
}

}  // namespace rfid::cli
