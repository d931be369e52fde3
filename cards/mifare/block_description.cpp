#include "cards/mifare/block_description.h"

#include "cards/common/ranges.h"
#include "cards/mifare/access_conditions.h"
#include "cards/mifare/card_layout.h"
#include "cards/mifare/manufacturer_block.h"
#include "cards/mifare/value_block.h"
#include "link/hex_text.h"

namespace rfid::mifare {
namespace {

constexpr int kGroupsOfData = 3;
// A 16-block sector's 15 data blocks share the three groups five by five.
constexpr int kLargeGroupBlocks = 5;

// Data groups first to last, which share one code.
std::string groupName(int first, int last, const std::optional<SectorPlace>& place) {
    const auto range = [](int from, int to) {
        return from == to ? std::to_string(from) : std::to_string(from) + "-" + std::to_string(to);
    };
    if (!place) {
        return (first == last ? "block " : "blocks ") + range(first, last) + ", or " +
               range(first * kLargeGroupBlocks, last * kLargeGroupBlocks + kLargeGroupBlocks - 1) +
               " in a 16-block sector";
    }
    const int size = place->blocks == kGroupsOfData + 1 ? 1 : kLargeGroupBlocks;
    const int from = place->firstBlock + first * size;
    const int to = place->firstBlock + last * size + size - 1;
    return from == to ? "block " + cards::numberText(from)
                      : "blocks " + cards::numberText(from) + "-" + cards::numberText(to);
}

}  // namespace

std::vector<std::string> trailerWords(BlockBytes trailer, std::optional<SectorPlace> place) {
    return accessWords(trailer.subspan<kAccessBytesStart, kAccessBytes>(),
                       trailer[kGeneralPurposeByte], place);
}

std::vector<std::string> accessWords(std::span<const std::uint8_t, kAccessBytes> access,
                                     std::optional<std::uint8_t> generalPurpose,
                                     std::optional<SectorPlace> place) {
    const std::optional<AccessCodes> codes = accessCodes(access);
    const std::string bytes = "access bytes " + spacedHex(access);
    if (!codes) {
        std::vector<std::string> lines = {
            bytes + " NOT well formed: the card refuses every key in this sector, for good"};
        for (std::string& fault : accessByteFaults(access)) {
            lines.push_back(std::move(fault));
        }
        return lines;
    }
    std::vector<std::string> lines = {
        bytes + " well formed" +
        (generalPurpose ? ", general-purpose byte " + hexByte(*generalPurpose) : "")};
    for (int group = 0; group < kGroupsOfData;) {
        const AccessCode code = (*codes)[static_cast<std::size_t>(group)];
        int last = group;
        while (last + 1 < kGroupsOfData && (*codes)[static_cast<std::size_t>(last + 1)] == code) {
            ++last;
        }
        lines.push_back(groupName(group, last, place) + " (" + codeBits(code) +
                        "): " + dataBlockRights(code));
        group = last + 1;
    }
    const AccessCode code = (*codes)[kTrailerGroup];
    std::string trailerLine =
        (place ? "trailer " + cards::numberText(place->firstBlock + place->blocks - 1)
               : "trailer") +
        " (" + codeBits(code) + "): " + trailerRights(code);
    if (keyBReadable(code)) {
        trailerLine += "; key B can be read, so the card refuses it as a key";
    }
    lines.push_back(std::move(trailerLine));
    return lines;
}

std::string manufacturerBlockWords(BlockBytes block) {
    const ManufacturerBlock read = readManufacturerBlock(block);
    std::string words = "manufacturer block: UID " + spacedHex(read.uid);
    if (read.bcc) {
        const std::uint8_t bcc = block[0] ^ block[1] ^ block[2] ^ block[3];
        words += ", BCC " + hexByte(*read.bcc) +
                 (*read.bcc == bcc ? " (matches)" : " (the UID gives " + hexByte(bcc) + ")");
    } else {
        words += " (7 bytes, no BCC)";
    }
    return words + ", SAK " + hexByte(read.sak) + ", ATQA " + spacedHex(read.atqa);
}

std::string dataBlockWords(BlockBytes block) {
    const ValueBlockReading reading = readValueBlock(block);
    return reading.block ? valueBlockWords(*reading.block) : std::string();
}

}  // namespace rfid::mifare
