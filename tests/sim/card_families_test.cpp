// The list of card families, and the field files shipped in sim/fields/: each family builds a
// card from its name alone, and each file loads and serves what it is there for.

#include "sim/card_families.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "mifare_session.h"
#include "sim/field.h"
#include "sim/simulator.h"

namespace rfid::testing {
namespace {

const std::filesystem::path kFields = SIM_FIELDS_DIR;

TEST(CardFamilies, EachBuildsACardFromItsNameAloneThatAnInterfaceServes) {
    ASSERT_FALSE(sim::cardFamilies().empty());
    for (const auto& [name, factory] : sim::cardFamilies()) {
        const std::string description =
            R"({"cards": [{"family": )" + nlohmann::json(name).dump() + "}]}";
        const sim::ParsedField parsed = sim::parseField(description, sim::cardFamilies());
        ASSERT_TRUE(parsed.field) << name << ": " << parsed.error;
        ASSERT_EQ(parsed.field->cards.size(), 1u);
        EXPECT_EQ(parsed.field->cards[0]->family(), name);

        sim::Simulator simulator(sim::cardFamilies());
        EXPECT_EQ(simulator.loadField(description), "") << name;
    }
}

TEST(ShippedFieldFiles, EachLoads) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(kFields)) {
        files.push_back(entry.path());
    }
    ASSERT_FALSE(files.empty());
    for (const std::filesystem::path& file : files) {
        EXPECT_EQ(file.extension(), ".json") << file;
        sim::Simulator simulator(sim::cardFamilies());
        std::ifstream in(file);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(simulator.loadField(text), "") << file;
    }
}

struct FieldFileUse {
    const char* file;
    const char* use;
    std::string command;
    std::string reply;
};

void PrintTo(const FieldFileUse& c, std::ostream* out) {
    *out << c.file << " " << c.use;
}

const std::string kMifareUid = "3E5A91C7";
const std::string kSecondKeyA = "4D3A99C351DD";

// What each file is there for, with the page's start values where it has them.
const std::vector<FieldFileUse> kUses = {
    {"all.json", "PageDefaultRead", "20 00 04 10 FF FF FF FF FF FF",
     "00 C47E129B | 48656C6C6F2066726F6D2053353021200000000000000000000000000000000000000000"
     "000000000000000000000000 000000000000 FF078069 FFFFFFFFFFFF"},
    {"all.json", "PageDefaultIncrement", "24 00 01 FF FF FF FF FF FF 00 20 00 00",
     "00 C47E129B 00A80000"},
    {"mifare.json", "PageDefaultIncrement", "24 00 01 FF FF FF FF FF FF 00 20 00 00",
     "00" + kMifareUid + "00A80000"},
    {"mifare.json", "PageDefaultDecrement", "23 00 01 FF FF FF FF FF FF 00 20 00 00",
     "00" + kMifareUid + "00680000"},
    {"mifare.json", "SecondSectorRefusesThePresetKeys", readBlocks(kIdleKeyA, 8, 1, kFreshKey),
     "01 8C"},
    {"mifare.json", "SecondSectorRefusesTheDirectoryKey",
     readBlocks(kIdleKeyA, 8, 1, "A0A1A2A3A4A5"), "01 8C"},
    {"mifare.json", "SecondSectorRefusesTheThirdPreset",
     readBlocks(kIdleKeyA, 8, 1, "5C2E917D36E4"), "01 8C"},
    {"mifare.json", "SecondSectorReadsWithItsKey", readBlocks(kIdleKeyA, 8, 1, kSecondKeyA),
     "00" + kMifareUid + "53656374 6F722032 20736563 7265742E"},
    {"mifare-s70.json", "LargeSector", readBlocks(kIdleKeyA, 200, 1, kFreshKey),
     "00 8C21D407 53373020 6C617267 65207365 63746F72"},
    {"mifare-s70.json", "ValueInSector32", increment(kIdleKeyA, 32, kFreshKey, "01000000"),
     "00 8C21D407 E9030000"},
    {"mifare-two.json", "SeveralCards", "25 26 00", "00 | 01 21436587"},
    {"all.json", "TypeBRequest", "09", "00 | 0C 50 41300A10 00000000 008171"},
    {"all.json", "IdentityNumber", "26", "00 | 08 A1B2C3D4E5F60718"},
    {"all.json", "PageDefaultAttrib", "0B 41 30 0A 10", "00"},
    {"typeb.json", "RequestFindsTheIdentityCard", "09", "00 | 0C 50 41300A10 00000000 008171"},
    {"typeb.json", "FileIdentifier", "27", "00 | 08 2024030500000001"},
    {"typeb.json", "PlainCardByItsPupi", "0B 5A 42 7E 01", "00"},
    {"all.json", "UltralightPageDefaultSerialNumber", "E3 00", "00 04A35C1E7B2980"},
    {"all.json", "UltralightPageDefaultRead", "E0 00 00",
     "00 04A35C73 1E7B2980 CC480000 E1100600 | 04A35C1E7B2980"},
    {"ultralight.json", "UltralightPageDefaultRead", "E0 00 00",
     "00 04A35C73 1E7B2980 CC480000 E1100600 | 04A35C1E7B2980"},
    {"ultralight.json", "NdefUriRecord", "E0 00 04",
     "00 0315D101 11550465 78616D70 6C652E63 | 04A35C1E7B2980"},
};

class ShippedFields : public MifareSession, public ::testing::WithParamInterface<FieldFileUse> {};

TEST_P(ShippedFields, ServeTheirUse) {
    const FieldFileUse& c = GetParam();
    ASSERT_EQ(control.loadFieldFile((kFields / c.file).string()), "");
    EXPECT_EQ(send(c.command), compact(c.reply));
}

// The second card of the Ultralight field answers once the first is halted, with its pages 4-7
// locked.
class UltralightFieldFile : public MifareSession {};

TEST_F(UltralightFieldFile, HoldsALockedCardBehindTheFirst) {
    ASSERT_EQ(control.loadFieldFile((kFields / "ultralight.json").string()), "");
    EXPECT_EQ(send("E3 00"), compact("00 04A35C1E7B2980"));
    EXPECT_EQ(send("06"), compact("00"));
    EXPECT_EQ(send("E0 00 04"), compact("00 52454144 204F4E4C 59205041 47455321 04529D6A31C880"));
    EXPECT_EQ(send("E1 00 01 04 00000000"), compact("01 94"));
    EXPECT_EQ(send("E1 00 01 08 00000000"), compact("00 04529D6A31C880"));
}

INSTANTIATE_TEST_SUITE_P(Sim, ShippedFields, ::testing::ValuesIn(kUses), [](const auto& info) {
    std::string name = std::string(info.param.file) + "_" + info.param.use;
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return std::isalnum(static_cast<unsigned char>(c)) == 0; }, '_');
    return name;
});

}  // namespace
}  // namespace rfid::testing
