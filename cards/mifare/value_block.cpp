#include "cards/mifare/value_block.h"

#include <cstdio>

#include "link/hex_text.h"

namespace rfid::mifare {
namespace {

std::uint8_t inverted(std::uint8_t byte) {
    return static_cast<std::uint8_t>(~byte);
}

}  // namespace

ValueBlockReading readValueBlock(std::span<const std::uint8_t, 16> block) {
    for (int i = 0; i < 4; ++i) {
        if (block[4 + i] != inverted(block[i])) {
            return {std::nullopt, "bytes 4-7 are not the inverse of the value in bytes 0-3"};
        }
    }
    for (int i = 0; i < 4; ++i) {
        if (block[8 + i] != block[i]) {
            return {std::nullopt, "bytes 8-11 do not repeat the value in bytes 0-3"};
        }
    }
    const std::uint8_t address = block[12];
    if (block[13] != inverted(address) || block[14] != address || block[15] != inverted(address)) {
        return {std::nullopt,
                "bytes 12-15 are not an address byte, its inverse, the byte and "
                "its inverse"};
    }
    const std::uint32_t bits =
        static_cast<std::uint32_t>(block[0]) | static_cast<std::uint32_t>(block[1]) << 8 |
        static_cast<std::uint32_t>(block[2]) << 16 | static_cast<std::uint32_t>(block[3]) << 24;
    return {ValueBlock{static_cast<std::int32_t>(bits), address}, {}};
}

std::string valueBlockWords(const ValueBlock& block) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(block.value));
    return "value " + std::to_string(block.value) + " (" + hex + "), address " +
           hexByte(block.address);
}

}  // namespace rfid::mifare
