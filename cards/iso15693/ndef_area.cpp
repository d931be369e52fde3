#include "cards/iso15693/ndef_area.h"

#include <algorithm>
#include <span>

#include "cards/common/ndef.h"
#include "link/hex_text.h"

namespace rfid::iso15693 {
namespace {

// NFC Type 5 capability container: E1 for one-byte addressing, E2 for two.
constexpr std::uint8_t kCapabilityOneByte = 0xE1;
constexpr std::uint8_t kCapabilityTwoBytes = 0xE2;

}  // namespace

std::vector<std::string> ndefLines(const cards::CardImage& image) {
    std::vector<std::uint8_t> memory;
    for (int block = 0; block < image.shape.units && image.known(block); ++block) {
        const std::vector<std::uint8_t> bytes = image.unitBytes(block);
        memory.insert(memory.end(), bytes.begin(), bytes.end());
    }
    if (memory.size() < 4 ||
        (memory[0] != kCapabilityOneByte && memory[0] != kCapabilityTwoBytes)) {
        return {};
    }
    // A size byte of 00 says the container is 8 bytes, its last two the size.
    const bool longForm = memory[2] == 0;
    if (longForm && memory.size() < 8) {
        return {"NDEF: the capability container runs past the blocks read"};
    }
    const std::size_t containerBytes = longForm ? 8 : 4;
    const std::size_t area =
        8 * (longForm ? (std::size_t{memory[6]} << 8 | memory[7]) : std::size_t{memory[2]});
    const std::uint8_t access = memory[1];
    std::vector<std::string> lines = {
        "NDEF: version " + std::to_string(access >> 6) + "." + std::to_string((access >> 4) & 3) +
        ", data area " + std::to_string(area) + " bytes, " +
        ((access & 0x0C) == 0 ? "readable" : "read access " + hexByte((access >> 2) & 3)) + ", " +
        ((access & 0x03) == 0 ? "writable" : "write access " + hexByte(access & 3))};
    const std::span<const std::uint8_t> data =
        std::span(memory)
            .subspan(containerBytes)
            .first(std::min(area, memory.size() - containerBytes));
    for (std::string& line : cards::describeNdefArea(data)) {
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace rfid::iso15693
