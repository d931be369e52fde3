#pragma once
// The value-block format of Mifare Classic: a signed 32-bit value stored least significant
// byte first, three times (the middle copy inverted), then an address byte four times,
// alternately inverted. The card checks the format before every increment or decrement.

#include <array>
#include <cstdint>
#include <optional>

#include "sim/iso14443a/mifare_classic_commands.h"

namespace rfid::sim {

using ValueBytes = std::array<std::uint8_t, 4>;

// A value as the card stores it, least significant byte first.
inline ValueBytes valueBytes(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    return {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
            static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)};
}

inline std::int32_t valueOfBytes(const ValueBytes& bytes) {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
        static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24);
}

inline MifareBlock valueBlock(std::int32_t value, std::uint8_t address) {
    const ValueBytes bytes = valueBytes(value);
    MifareBlock block{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        block[i] = bytes[i];
        block[4 + i] = static_cast<std::uint8_t>(~bytes[i]);
        block[8 + i] = bytes[i];
    }
    block[12] = address;
    block[13] = static_cast<std::uint8_t>(~address);
    block[14] = address;
    block[15] = static_cast<std::uint8_t>(~address);
    return block;
}

// The value in `block`, or nothing when the block is not in the value format.
inline std::optional<std::int32_t> valueIn(const MifareBlock& block) {
    ValueBytes bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (block[4 + i] != static_cast<std::uint8_t>(~block[i]) || block[8 + i] != block[i]) {
            return std::nullopt;
        }
        bytes[i] = block[i];
    }
    if (block[13] != static_cast<std::uint8_t>(~block[12]) || block[14] != block[12] ||
        block[15] != block[13]) {
        return std::nullopt;
    }
    return valueOfBytes(bytes);
}

}  // namespace rfid::sim
