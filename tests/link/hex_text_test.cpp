#include "link/hex_text.h"

#include <gtest/gtest.h>

namespace rfid {
namespace {

struct TextCase {
    const char* input;
    const char* expected;
};

TEST(Checkdata, KeepsHexDigitsInPairsWithTheirCase) {
    const TextCase cases[] = {
        {"AA 00 03 85 01 78 ff BB", "AA0003850178ffBB"},
        {"1234567", "123456"},
        {"", ""},
        {"xyz $-", ""},
        {"a", ""},
        {"AA\r\n00 01\r\n", "AA0001"},
        {"20$00 04-10", "20000410"},
        {"gG hH 1", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(checkdata(c.input), c.expected) << c.input;
    }
}

TEST(Cdate, ReversesBytesIntoSpacedForm) {
    const TextCase cases[] = {
        {"11223344", "44 33 22 11 "}, {"1234567", "67 45 23 "}, {"", ""}, {"A", ""},
        {"e0aB", "aB e0 "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cdate(c.input), c.expected) << c.input;
    }
}

TEST(HexToBytes, SpacedAndMixedCaseGiveTheSameBytesAsCompact) {
    const std::vector<std::uint8_t> expected{0xAA, 0x00, 0x03, 0x85, 0x01, 0x78, 0xFF, 0xBB};
    EXPECT_EQ(hexToBytes("AA 00 03 85 01 78 ff BB"), expected);
    EXPECT_EQ(hexToBytes("AA0003850178FFBB"), expected);
    EXPECT_EQ(hexToBytes("aa0003850178fFbb"), expected);
    EXPECT_EQ(hexToBytes("AA000180181BB"),
              (std::vector<std::uint8_t>{0xAA, 0x00, 0x01, 0x80, 0x18, 0x1B}));
}

TEST(BytesToHex, WritesUpperCaseCompactText) {
    const std::uint8_t bytes[] = {0xAA, 0x0b, 0x00, 0xFF};
    EXPECT_EQ(bytesToHex(bytes, 4), "AA0B00FF");
    EXPECT_EQ(bytesToHex(bytes, 0), "");
}

}  // namespace
}  // namespace rfid
