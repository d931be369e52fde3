// The value-block format: the value stored least significant byte first, its copies, and the
// address byte's.

#include "cards/mifare/value_block.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>

#include "link/hex_text.h"

namespace rfid::mifare {
namespace {

std::array<std::uint8_t, 16> block(const std::string& hex) {
    std::array<std::uint8_t, 16> bytes{};
    const std::vector<std::uint8_t> parsed = hexToBytes(keepHexDigits(hex));
    std::copy(parsed.begin(), parsed.end(), bytes.begin());
    return bytes;
}

TEST(ValueBlockTest, ValuesAndAddresses) {
    struct Case {
        const char* name;
        std::string block;
        std::int32_t value;
        std::uint8_t address;
        std::string words;
    };
    const Case cases[] = {
        // the page's initial value 00 88 00 00, as the card stores it
        {"page's initial value", "00880000 FF77FFFF 00880000 04FB04FB", 34816, 0x04,
         "value 34816 (0x00008800), address 04"},
        {"least significant byte first", "E8030000 17FCFFFF E8030000 807F807F", 1000, 0x80,
         "value 1000 (0x000003E8), address 80"},
        {"minus one", "FFFFFFFF 00000000 FFFFFFFF 00FF00FF", -1, 0x00,
         "value -1 (0xFFFFFFFF), address 00"},
        {"lowest", "00000080 FFFFFF7F 00000080 FF00FF00", std::numeric_limits<std::int32_t>::min(),
         0xFF, "value -2147483648 (0x80000000), address FF"},
    };
    for (const Case& c : cases) {
        const ValueBlockReading reading = readValueBlock(block(c.block));
        ASSERT_TRUE(reading.block) << c.name << ": " << reading.fault;
        EXPECT_EQ(reading.block->value, c.value) << c.name;
        EXPECT_EQ(reading.block->address, c.address) << c.name;
        EXPECT_EQ(valueBlockWords(*reading.block), c.words) << c.name;
    }
}

TEST(ValueBlockTest, WhyABlockIsNoValueBlock) {
    struct Case {
        const char* name;
        std::string block;
        std::string fault;
    };
    const Case cases[] = {
        {"a fresh data block", "00000000 00000000 00000000 00000000",
         "bytes 4-7 are not the inverse of the value in bytes 0-3"},
        {"all FF", "FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF",
         "bytes 4-7 are not the inverse of the value in bytes 0-3"},
        {"one bit of the inverted copy", "00880000 FF77FFFE 00880000 04FB04FB",
         "bytes 4-7 are not the inverse of the value in bytes 0-3"},
        {"third copy differs", "00880000 FF77FFFF 00880001 04FB04FB",
         "bytes 8-11 do not repeat the value in bytes 0-3"},
        {"last address copy", "00880000 FF77FFFF 00880000 04FB04FA",
         "bytes 12-15 are not an address byte, its inverse, the byte and its inverse"},
        {"third address copy", "00880000 FF77FFFF 00880000 04FB05FB",
         "bytes 12-15 are not an address byte, its inverse, the byte and its inverse"},
    };
    for (const Case& c : cases) {
        const ValueBlockReading reading = readValueBlock(block(c.block));
        EXPECT_FALSE(reading.block) << c.name;
        EXPECT_EQ(reading.fault, c.fault) << c.name;
    }
}

}  // namespace
}  // namespace rfid::mifare
