#pragma once
// Block 0 of a Mifare S50/S70 card, which the manufacturer writes once. A card with a 4-byte UID
// keeps the UID, its check byte BCC (the XOR of the four bytes), SAK, ATQA (2 bytes) and 8 bytes
// of manufacturer data; a card with a 7-byte UID keeps the UID without a check byte, then SAK,
// ATQA and 6 bytes of manufacturer data.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace rfid::mifare {

struct ManufacturerBlock {
    std::vector<std::uint8_t> uid;    // 4 or 7 bytes
    std::optional<std::uint8_t> bcc;  // as stored; a 7-byte UID has none in block 0
    std::uint8_t sak = 0;
    std::array<std::uint8_t, 2> atqa{};
};

// The block read in whichever layout it is in. A 7-byte UID shows by a Mifare Classic SAK (bit 3
// set) in byte 7 and an ATQA whose UID-size bits say double after it; in the 4-byte layout byte
// 7 is the ATQA's high byte, which is 00 on every Mifare Classic card.
ManufacturerBlock readManufacturerBlock(std::span<const std::uint8_t, 16> block);

}  // namespace rfid::mifare
