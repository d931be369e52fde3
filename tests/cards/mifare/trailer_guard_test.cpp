// The guard against writing a sector trailer whose access bytes would lock the sector for good.

#include "cards/mifare/trailer_guard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/mifare/mifare_commands.h"

namespace rfid::mifare {
namespace {

// A trailer block's 16 bytes with the given access bytes: key A, access, GPB 69, key B.
std::string trailer(const std::string& access) {
    return "FFFFFFFFFFFF" + access + "69" + "FFFFFFFFFFFF";
}

std::string writeCommand(const std::string& count, const std::string& start,
                         const std::string& data) {
    BlockWrite write;
    write.count = count;
    write.start = start;
    write.data = data;
    return writeBlocks(write).command;
}

TEST(TrailerGuardTest, TrailerPositions) {
    const std::pair<int, bool> cases[] = {
        {0, false},   {3, true},    {4, false},  {7, true},    {127, true},
        {128, false}, {131, false}, {143, true}, {144, false}, {159, true},
        {255, true},  {254, false}, {-1, false},
    };
    for (const auto& [block, trailer] : cases) {
        EXPECT_EQ(isSectorTrailer(block), trailer) << block;
    }
}

TEST(TrailerGuardTest, AccessBytesNeedEveryInvertedCopy) {
    struct Case {
        std::array<std::uint8_t, 3> access;
        bool wellFormed;
    };
    const Case cases[] = {
        {{0xFF, 0x07, 0x80}, true},   // transport configuration
        {{0x78, 0x77, 0x88}, true},   // key B writes the data blocks
        {{0x7F, 0x07, 0x88}, true},   // trailer readable by key A only
        {{0x0F, 0x00, 0xFF}, true},   // everything C=1
        {{0xFF, 0x07, 0x81}, false},  // C2 of block 0 without its inverse
        {{0xFF, 0xFF, 0xFF}, false}, {{0x00, 0x00, 0x00}, false},
        {{0xFE, 0x07, 0x80}, false},  // only ~C1 of block 0 changed
    };
    for (const auto& c : cases) {
        EXPECT_EQ(accessBytesWellFormed(c.access), c.wellFormed)
            << int(c.access[0]) << ' ' << int(c.access[1]) << ' ' << int(c.access[2]);
    }
}

TEST(TrailerGuardTest, NamesTheTrailersAWriteWouldLock) {
    const std::string data(32, '0');
    struct Case {
        const char* name;
        std::string command;
        std::vector<int> locked;
    };
    const Case cases[] = {
        {"data block", writeCommand("01", "10", data), {}},
        {"well-formed trailer", writeCommand("01", "0F", trailer("FF0780")), {}},
        {"malformed trailer", writeCommand("01", "0f", trailer("FFFFFF")), {15}},
        {"second of two blocks", writeCommand("02", "0E", data + trailer("000000")), {15}},
        {"two sectors", writeCommand("04", "03", trailer("FF0781") + data + data + data), {3}},
        {"trailer of a 16-block sector", writeCommand("01", "8F", trailer("FF0780")), {}},
        {"malformed trailer of a 16-block sector",
         writeCommand("01", "8F", trailer("FF0700")),
         {143}},
        {"not a trailer from block 128 on", writeCommand("01", "83", trailer("000000")), {}},
        {"data cut short: the reader writes nothing of it",
         writeCommand("01", "0F", trailer("FFFFFF").substr(0, 30)),
         {}},
        {"blanks and lower case as typed",
         writeCommand("01", "0f",
                      "ff ff ff ff ff ff ff ff ff 69"
                      " ff ff ff ff ff ff"),
         {15}},
        {"not a write", "20000410FFFFFFFFFFFF", {}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trailersLockedByWrite(c.command), c.locked) << c.name;
    }
}

}  // namespace
}  // namespace rfid::mifare
