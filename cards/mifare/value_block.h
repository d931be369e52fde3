#pragma once
// The value-block format: a signed 32-bit value stored least significant byte first, three
// times (the middle copy inverted), then an address byte four times, alternately inverted. The
// card increments and decrements only a block in this format.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace rfid::mifare {

struct ValueBlock {
    std::int32_t value = 0;
    std::uint8_t address = 0;
};

struct ValueBlockReading {
    std::optional<ValueBlock> block;  // set when the block is in the value format
    std::string fault;                // otherwise: which copy does not match
};

ValueBlockReading readValueBlock(std::span<const std::uint8_t, 16> block);

// "value 34816 (0x00008800), address 04".
std::string valueBlockWords(const ValueBlock& block);

}  // namespace rfid::mifare
