// The words beside a block: a trailer's rights named by block, a manufacturer block, a value.

#include "cards/mifare/block_description.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "link/hex_text.h"

namespace rfid::mifare {
namespace {

using Lines = std::vector<std::string>;

std::array<std::uint8_t, 16> block(const std::string& hex) {
    std::array<std::uint8_t, 16> bytes{};
    const std::vector<std::uint8_t> parsed = hexToBytes(keepHexDigits(hex));
    std::copy(parsed.begin(), parsed.end(), bytes.begin());
    return bytes;
}

const std::string kTransport =
    "read key A or B, write key A or B, increment key A or B, decrement/transfer/restore key A "
    "or B";
const std::string kTransportTrailer =
    "(001): key A read never, write key A; access bits read key A, write key A; key B read key "
    "A, write key A; key B can be read, so the card refuses it as a key";

TEST(BlockDescriptionTest, TrailerRightsNamedByBlock) {
    struct Case {
        const char* name;
        std::string trailer;
        std::optional<SectorPlace> place;
        Lines lines;
    };
    const Case cases[] = {
        {"fresh trailer of sector 1",
         "FFFFFFFFFFFF FF078069 FFFFFFFFFFFF",
         SectorPlace{4, 4},
         {"access bytes FF 07 80 well formed, general-purpose byte 69",
          "blocks 04-06 (000): " + kTransport, "trailer 07 " + kTransportTrailer}},
        {"groups of five in a 16-block sector",
         "FFFFFFFFFFFF FF078069 FFFFFFFFFFFF",
         SectorPlace{0x80, 16},
         {"access bytes FF 07 80 well formed, general-purpose byte 69",
          "blocks 80-8E (000): " + kTransport, "trailer 8F " + kTransportTrailer}},
        {"each group its own code",
         "000000000000 53CE1A00 000000000000",
         SectorPlace{0xF0, 16},
         {"access bytes 53 CE 1A well formed, general-purpose byte 00",
          "blocks F0-F4 (001): read key A or B, write never, increment never, "
          "decrement/transfer/restore key A or B",
          "blocks F5-F9 (010): read key A or B, write never, increment never, "
          "decrement/transfer/restore never",
          "blocks FA-FE (100): read key A or B, write key B, increment never, "
          "decrement/transfer/restore never",
          "trailer FF (110): key A read never, write never; access bits read key A or B, write "
          "never; key B read never, write never"}},
        {"typed, with no sector",
         "FFFFFFFFFFFF 78778869 FFFFFFFFFFFF",
         std::nullopt,
         {"access bytes 78 77 88 well formed, general-purpose byte 69",
          "blocks 0-2, or 0-14 in a 16-block sector (100): read key A or B, write key B, "
          "increment never, decrement/transfer/restore never",
          "trailer (011): key A read never, write key B; access bits read key A or B, write key "
          "B; key B read never, write key B"}},
        {"one group on its own, typed",
         "000000000000 53CE1A00 000000000000",
         std::nullopt,
         {"access bytes 53 CE 1A well formed, general-purpose byte 00",
          "block 0, or 0-4 in a 16-block sector (001): read key A or B, write never, increment "
          "never, decrement/transfer/restore key A or B",
          "block 1, or 5-9 in a 16-block sector (010): read key A or B, write never, increment "
          "never, decrement/transfer/restore never",
          "block 2, or 10-14 in a 16-block sector (100): read key A or B, write key B, increment "
          "never, decrement/transfer/restore never",
          "trailer (110): key A read never, write never; access bits read key A or B, write "
          "never; key B read never, write never"}},
        {"malformed",
         "FFFFFFFFFFFF FF078169 FFFFFFFFFFFF",
         SectorPlace{4, 4},
         {"access bytes FF 07 81 NOT well formed: the card refuses every key in this sector, for "
          "good",
          "C2 (byte 8, low half) does not match its inverted copy for data group 0"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trailerWords(block(c.trailer), c.place), c.lines) << c.name;
    }
}

TEST(BlockDescriptionTest, ManufacturerAndValueBlocks) {
    EXPECT_EQ(manufacturerBlockWords(block("3E5A91C7 32 08 0400 6263646566676869")),
              "manufacturer block: UID 3E 5A 91 C7, BCC 32 (matches), SAK 08, ATQA 04 00");
    EXPECT_EQ(manufacturerBlockWords(block("3E5A91C7 33 18 0200 6263646566676869")),
              "manufacturer block: UID 3E 5A 91 C7, BCC 33 (the UID gives 32), SAK 18, ATQA 02 "
              "00");
    // A 7-byte UID has no check byte: SAK follows the UID and the ATQA's size bits say double.
    EXPECT_EQ(manufacturerBlockWords(block("04516B723B4D80 08 4400 626364656667")),
              "manufacturer block: UID 04 51 6B 72 3B 4D 80 (7 bytes, no BCC), SAK 08, ATQA 44 00");
    EXPECT_EQ(manufacturerBlockWords(block("04516B723B4D80 18 4200 626364656667")),
              "manufacturer block: UID 04 51 6B 72 3B 4D 80 (7 bytes, no BCC), SAK 18, ATQA 42 00");
    // Manufacturer data that happens to look like a double-size ATQA does not make a 4-byte
    // block a 7-byte one: its byte 7 is the ATQA's high byte, 00.
    EXPECT_EQ(manufacturerBlockWords(block("3E5A91C7 33 08 0400 4400 000000000000")),
              "manufacturer block: UID 3E 5A 91 C7, BCC 33 (the UID gives 32), SAK 08, ATQA 04 "
              "00");
    EXPECT_EQ(dataBlockWords(block("00880000 FF77FFFF 00880000 04FB04FB")),
              "value 34816 (0x00008800), address 04");
    EXPECT_EQ(dataBlockWords(block("48656C6C6F2066726F6D2053353021 20")), "");
}

}  // namespace
}  // namespace rfid::mifare
