// Access conditions: the codes of each group from the access bytes, and the rights in words as
// the card's datasheet tables give them.

#include "cards/mifare/access_conditions.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace rfid::mifare {
namespace {

using Access = std::array<std::uint8_t, 3>;

TEST(AccessConditionsTest, CodesOfEachGroup) {
    struct Case {
        const char* name;
        Access access;
        std::optional<AccessCodes> codes;
    };
    const Case cases[] = {
        {"transport configuration", {0xFF, 0x07, 0x80}, AccessCodes{0, 0, 0, 1}},
        {"key B writes, key A reads", {0x78, 0x77, 0x88}, AccessCodes{4, 4, 4, 3}},
        // a different code in every group finds a group or bit taken from the wrong place
        {"every group its own code", {0x53, 0xCE, 0x1A}, AccessCodes{1, 2, 4, 6}},
        {"everything locked", {0x00, 0xF0, 0xFF}, AccessCodes{7, 7, 7, 7}},
        {"C2 of group 0 without its inverse", {0xFF, 0x07, 0x81}, std::nullopt},
        {"all zero", {0x00, 0x00, 0x00}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(accessCodes(c.access), c.codes) << c.name;
    }
}

TEST(AccessConditionsTest, FaultsNameTheBitAndTheGroups) {
    EXPECT_EQ(accessByteFaults(Access{0xFF, 0x07, 0x80}), std::vector<std::string>{});
    EXPECT_EQ(accessByteFaults(Access{0xFF, 0x07, 0x81}),
              std::vector<std::string>{
                  "C2 (byte 8, low half) does not match its inverted copy for data group 0"});
    EXPECT_EQ(accessByteFaults(Access{0x00, 0x00, 0x00}),
              (std::vector<std::string>{
                  "C1 (byte 7, high half) does not match its inverted copy for data group 0, "
                  "data group 1, data group 2, the trailer",
                  "C2 (byte 8, low half) does not match its inverted copy for data group 0, "
                  "data group 1, data group 2, the trailer",
                  "C3 (byte 8, high half) does not match its inverted copy for data group 0, "
                  "data group 1, data group 2, the trailer"}));
    // only the trailer's C3: byte 7's low half 0F would be ~C3 0000
    EXPECT_EQ(accessByteFaults(Access{0xFF, 0x0F, 0x80}),
              std::vector<std::string>{
                  "C3 (byte 8, high half) does not match its inverted copy for the trailer"});
}

TEST(AccessConditionsTest, DataBlockRightsByCode) {
    const std::string rights[8] = {
        "read key A or B, write key A or B, increment key A or B, decrement/transfer/restore key "
        "A or B",
        "read key A or B, write never, increment never, decrement/transfer/restore key A or B",
        "read key A or B, write never, increment never, decrement/transfer/restore never",
        "read key B, write key B, increment never, decrement/transfer/restore never",
        "read key A or B, write key B, increment never, decrement/transfer/restore never",
        "read key B, write never, increment never, decrement/transfer/restore never",
        "read key A or B, write key B, increment key B, decrement/transfer/restore key A or B",
        "read never, write never, increment never, decrement/transfer/restore never",
    };
    for (AccessCode code = 0; code < 8; ++code) {
        EXPECT_EQ(dataBlockRights(code), rights[code]) << codeBits(code);
    }
}

TEST(AccessConditionsTest, TrailerRightsByCode) {
    struct Row {
        const char* rights;
        bool keyBReadable;
    };
    const Row rows[8] = {
        {"key A read never, write key A; access bits read key A, write never; key B read key A, "
         "write key A",
         true},
        {"key A read never, write key A; access bits read key A, write key A; key B read key A, "
         "write key A",
         true},
        {"key A read never, write never; access bits read key A, write never; key B read key A, "
         "write never",
         true},
        {"key A read never, write key B; access bits read key A or B, write key B; key B read "
         "never, write key B",
         false},
        {"key A read never, write key B; access bits read key A or B, write never; key B read "
         "never, write key B",
         false},
        {"key A read never, write never; access bits read key A or B, write key B; key B read "
         "never, write never",
         false},
        {"key A read never, write never; access bits read key A or B, write never; key B read "
         "never, write never",
         false},
        {"key A read never, write never; access bits read key A or B, write never; key B read "
         "never, write never",
         false},
    };
    for (AccessCode code = 0; code < 8; ++code) {
        EXPECT_EQ(trailerRights(code), rows[code].rights) << codeBits(code);
        EXPECT_EQ(keyBReadable(code), rows[code].keyBReadable) << codeBits(code);
    }
    EXPECT_EQ(codeBits(4), "100");
    EXPECT_EQ(codeBits(3), "011");
}

}  // namespace
}  // namespace rfid::mifare
