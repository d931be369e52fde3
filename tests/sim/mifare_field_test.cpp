// The field description of Mifare cards: what each key puts on the card, and the refusals
// that name their place.

#include <ostream>
#include <string>
#include <vector>

#include "mifare_session.h"

namespace rfid::testing {
namespace {

std::string s50(const std::string& keys) {
    return R"({"cards": [{"family": "mifare-s50")" + keys + "}]}";
}

std::string s70(const std::string& keys) {
    return R"({"cards": [{"family": "mifare-s70")" + keys + "}]}";
}

struct Description {
    const char* name;
    std::string field;
    std::string command;
    std::string reply;
};

void PrintTo(const Description& c, std::ostream* out) {
    *out << c.name;
}

const std::string kZeros = "00000000000000000000000000000000";

const std::vector<Description> kDescriptions = {
    {"DefaultUidOfS50", s50(""), "25 26 00", "00 | 00 5A500001"},
    {"DefaultUidOfS70", s70(""), "25 26 00", "00 | 00 5A700001"},
    {"UidAndManufacturerMakeBlockZero",
     s50(R"(, "uid": "de ad be ef", "manufacturer": "01 02 03 04 05 06 07 08")"),
     readBlocks(kIdleKeyA, 0, 1, kFreshKey), "00 DEADBEEF | DEADBEEF 22 08 0400 0102030405060708"},
    {"SectorKeyA", s50(R"(, "uid": "11223344", "sectors": {"5": {"key_a": "A0 A1 A2 A3 A4 A5"}})"),
     readBlocks(kIdleKeyA, 20, 1, "A0A1A2A3A4A5"), "00 11223344" + kZeros},
    {"OtherSectorsStayFresh",
     s50(R"(, "uid": "11223344", "sectors": {"5": {"key_a": "A0 A1 A2 A3 A4 A5"}})"),
     readBlocks(kIdleKeyA, 24, 1, kFreshKey), "00 11223344" + kZeros},
    {"SectorKeyBWhereItServes", s50(R"(, "uid": "11223344",
         "sectors": {"1": {"access": "7F 07 88 AB", "key_b": "B0B1B2B3B4B5"}})"),
     readBlocks(kIdleKeyB, 7, 1, "B0B1B2B3B4B5"),
     "00 11223344 | 000000000000 7F0788AB 000000000000"},
    {"LargeSectorBlock",
     s70(R"(, "uid": "11223344", "blocks": {"200": "000102030405060708090A0B0C0D0E0F"})"),
     readBlocks(kIdleKeyA, 200, 1, kFreshKey), "00 11223344 000102030405060708090A0B0C0D0E0F"},
    {"NegativeValue", s50(R"(, "uid": "11223344", "values": {"5": -1})"),
     readBlocks(kIdleKeyA, 5, 1, kFreshKey), "00 11223344 FFFFFFFF 00000000 FFFFFFFF 05FA05FA"},
    {"ValueInALargeSector", s70(R"(, "uid": "11223344", "values": {"254": 1})"),
     readBlocks(kIdleKeyA, 254, 1, kFreshKey), "00 11223344 01000000 FEFFFFFF 01000000 FE01FE01"},
    // A 7-byte UID: block 0 has no check byte, the ATQA's size bits say double, and the
    // replies of 20-24 carry its first four bytes where the card number goes.
    {"SevenByteUidMakesBlockZeroWithoutBcc",
     s50(R"(, "uid": "04 51 6B 72 3B 4D 80", "manufacturer": "01 02 03 04 05 06")"),
     readBlocks(kIdleKeyA, 0, 1, kFreshKey), "00 04516B72 | 04516B723B4D80 08 4400 010203040506"},
    {"SevenByteUidOfS70", s70(R"(, "uid": "04 51 6B 72 3B 4D 80")"),
     readBlocks(kIdleKeyA, 0, 1, kFreshKey), "00 04516B72 | 04516B723B4D80 18 4200 626364656667"},
    {"SevenByteUidWholeInTheCardNumberReply", s50(R"(, "uid": "04 51 6B 72 3B 4D 80")"), "25 26 00",
     "00 | 00 04516B723B4D80"},
    {"SevenByteUidCardNumberInAWrite", s50(R"(, "uid": "04 51 6B 72 3B 4D 80")"),
     "21 00 01 04 FFFFFFFFFFFF 000102030405060708090A0B0C0D0E0F", "00 04516B72"},
};

class MifareDescriptions : public MifareSession,
                           public ::testing::WithParamInterface<Description> {};

TEST_P(MifareDescriptions, PutOnTheCardWhatTheySay) {
    const Description& c = GetParam();
    load(c.field);
    EXPECT_EQ(send(c.command), compact(c.reply));
}

INSTANTIATE_TEST_SUITE_P(Mifare, MifareDescriptions, ::testing::ValuesIn(kDescriptions),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadDescription {
    const char* name;
    std::string field;
    const char* error;  // the whole error text
};

void PrintTo(const BadDescription& c, std::ostream* out) {
    *out << c.name;
}

const std::vector<BadDescription> kBadDescriptions = {
    {"UnknownKey", s50(R"(, "uidd": "11223344")"), R"(cards[0]: unknown key "uidd")"},
    {"UidShort", s50(R"(, "uid": "11 22 33")"),
     R"(cards[0]: uid: expected 4 or 7 bytes as hex text, got "11 22 33")"},
    {"UidStartsWithTheCascadeTag", s50(R"(, "uid": "88 22 33 44")"),
     "cards[0]: uid: 88 is the cascade tag and cannot start a UID"},
    {"SevenByteUidStartsWithTheCascadeTag", s50(R"(, "uid": "88 22 33 44 55 66 77")"),
     "cards[0]: uid: 88 is the cascade tag and cannot start a UID"},
    {"UidOfTenBytes", s50(R"(, "uid": "01 02 03 04 05 06 07 08 09 0A")"),
     R"(cards[0]: uid: expected 4 or 7 bytes as hex text, got "01 02 03 04 05 06 07 08 09 0A")"},
    {"ManufacturerShort", s50(R"(, "manufacturer": "01020304050607")"),
     R"(cards[0]: manufacturer: expected 8 bytes as hex text, got "01020304050607")"},
    {"ManufacturerOfEightBesideASevenByteUid",
     s50(R"(, "uid": "04516B723B4D80", "manufacturer": "0102030405060708")"),
     R"(cards[0]: manufacturer: expected 6 bytes as hex text, got "0102030405060708")"},
    {"SectorsNotAnObject", s50(R"(, "sectors": [])"),
     "cards[0]: sectors: expected an object, got []"},
    {"SectorBeyondS50", s50(R"(, "sectors": {"16": {}})"),
     R"(cards[0]: sectors: expected a sector number from 0 to 15 (decimal), got "16")"},
    {"SectorBeyondS70", s70(R"(, "sectors": {"40": {}})"),
     R"(cards[0]: sectors: expected a sector number from 0 to 39 (decimal), got "40")"},
    {"SectorInHex", s50(R"(, "sectors": {"0A": {}})"),
     R"(cards[0]: sectors: expected a sector number from 0 to 15 (decimal), got "0A")"},
    {"SectorTwice", s50(R"(, "sectors": {"1": {}, "01": {}})"),
     "cards[0]: sectors: sector 1 is given twice"},
    {"SectorKeyUnknown", s50(R"(, "sectors": {"1": {"key_c": "FFFFFFFFFFFF"}})"),
     R"(cards[0]: sectors.1: unknown key "key_c")"},
    {"SectorKeyShort", s50(R"(, "sectors": {"1": {"key_a": "FFFFFFFFFF"}})"),
     R"(cards[0]: sectors.1.key_a: expected 6 bytes as hex text, got "FFFFFFFFFF")"},
    {"AccessWithoutGeneralPurposeByte", s50(R"(, "sectors": {"1": {"access": "FF 07 80"}})"),
     R"(cards[0]: sectors.1.access: expected 4 bytes as hex text, got "FF 07 80")"},
    {"BlockZero", s50(R"(, "blocks": {"0": "00000000000000000000000000000000"})"),
     "cards[0]: blocks.0: block 0 is the manufacturer block, made from uid and manufacturer"},
    {"BlockIsATrailer", s50(R"(, "blocks": {"7": "00000000000000000000000000000000"})"),
     "cards[0]: blocks.7: block 7 is the trailer of sector 1; give its keys and access bytes "
     "under sectors"},
    {"LargeTrailer", s70(R"(, "values": {"143": 1})"),
     "cards[0]: values.143: block 143 is the trailer of sector 32; give its keys and access "
     "bytes under sectors"},
    {"BlockBeyondS50", s50(R"(, "blocks": {"64": "00000000000000000000000000000000"})"),
     R"(cards[0]: blocks: expected a block number from 0 to 63 (decimal), got "64")"},
    {"BlockShort", s50(R"(, "blocks": {"4": "00"})"),
     R"(cards[0]: blocks.4: expected 16 bytes as hex text, got "00")"},
    {"ValueTooLarge", s50(R"(, "values": {"4": 2147483648})"),
     "cards[0]: values.4: expected a whole number from -2147483648 to 2147483647, got "
     "2147483648"},
    {"ValueTooSmall", s50(R"(, "values": {"4": -2147483649})"),
     "cards[0]: values.4: expected a whole number from -2147483648 to 2147483647, got "
     "-2147483649"},
    {"ValueNotWhole", s50(R"(, "values": {"4": 1.5})"),
     "cards[0]: values.4: expected a whole number from -2147483648 to 2147483647, got 1.5"},
    {"ValueAsText", s50(R"(, "values": {"4": "12"})"),
     "cards[0]: values.4: expected a whole number from -2147483648 to 2147483647, got \"12\""},
    {"BlockGivenAsDataAndValue",
     s50(R"(, "blocks": {"4": "00000000000000000000000000000000"}, "values": {"4": 1})"),
     "cards[0]: values: block 4 is given twice"},
    {"SecondCardNamed",
     R"({"cards": [{"family": "mifare-s50"}, {"family": "mifare-s70", "uid": 5}]})",
     "cards[1]: uid: expected 4 or 7 bytes as hex text, got 5"},
};

class BadMifareDescriptions : public MifareSession,
                              public ::testing::WithParamInterface<BadDescription> {};

TEST_P(BadMifareDescriptions, AreRefusedNamingThePlace) {
    const BadDescription& c = GetParam();
    load(s50(R"(, "uid": "01020304")"));
    EXPECT_EQ(control.loadField(c.field), c.error);
    // The card loaded before is still there.
    EXPECT_EQ(send("25 26 00"), compact("00 | 00 01020304"));
}

INSTANTIATE_TEST_SUITE_P(Mifare, BadMifareDescriptions, ::testing::ValuesIn(kBadDescriptions),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rfid::testing
