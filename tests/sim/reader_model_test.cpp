// The reader model in-process: stored settings the wire never shows, and the cards a field
// description builds.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "scripted_card.h"
#include "sim/field.h"
#include "sim/reader.h"

namespace rfid::sim {
namespace {

// Drives the reader model directly, without the library in between. The settings test frames a
// command, hands it to a new Reader and compares all its settings with the initial ones plus the
// change the row expects. The field tests give parseField a table of card factories and check the
// order of the cards built and the wording of errors.
Bytes frameFor(std::uint8_t address, const Bytes& body) {
    Bytes frame;
    frame.reserve(body.size() + 5);
    frame.push_back(0xAA);
    frame.push_back(address);
    // The length has a single byte, so the body may hold at most 255.
    frame.push_back(static_cast<std::uint8_t>(body.size()));
    for (const std::uint8_t byte : body) {
        frame.push_back(byte);
    }
    std::uint8_t check = 0;
    // Starts behind AA, which the check leaves out. For address 00 and body 81 03 the result is 00
    // ^ 02 ^ 81 ^ 03 = 80.
    for (std::size_t i = 1; i < frame.size(); ++i) {
        check ^= frame[i];
    }
    frame.push_back(check);
    frame.push_back(0xBB);
    return frame;
}

struct SettingCase {
    const char* name;
    Bytes command;
    std::function<void(ReaderSettings&)> expectedChange;  // nothing for a refused command
};

void PrintTo(const SettingCase& c, std::ostream* out) {
    *out << c.name;
}

// 87 changes ledR and 88 changes led. Their rows use different bytes, so settings stored in the
// wrong one of the two would not compare equal.
const std::vector<SettingCase> kSettings = {
    {"Baud", {0x81, 0x03}, [](ReaderSettings& s) { s.baudCode = 0x03; }},
    {"BaudRefused", {0x81, 0x05}, nullptr},
    {"Led",
     {0x88, 0x01, 0x02},
     [](ReaderSettings& s) {
         s.led = {0x01, 0x02};
     }},
    {"LedR",
     {0x87, 0x03, 0x04},
     [](ReaderSettings& s) {
         s.ledR = {0x03, 0x04};
     }},
    {"Buzzer",
     {0x89, 0x05, 0x06},
     [](ReaderSettings& s) {
         s.buzzer = {0x05, 0x06};
     }},
    {"BuzzerRefused", {0x89, 0x05}, nullptr},
    {"Active", {0x0F, 0x01}, [](ReaderSettings& s) { s.mode = ReadingMode::Active; }},
    {"ModeRefused", {0x0F, 0x00}, nullptr},
    {"Address", {0x80, 0x20}, [](ReaderSettings& s) { s.address = 0x20; }},
};

class StoredSettings : public ::testing::TestWithParam<SettingCase> {};

TEST_P(StoredSettings, ChangeOnlyWhenTheCommandSucceeds) {
    const SettingCase& c = GetParam();
    Reader reader;
    ReaderSettings expected = reader.settings();
    // A row with nullptr gives an empty function, which would throw if called; the expected
    // settings then stay the initial ones.
    if (c.expectedChange) {
        c.expectedChange(expected);
    }
    // Refused commands are answered too. Without this check a frame that was dropped would pass as
    // a refusal, since it leaves the settings alone as well.
    ASSERT_TRUE(reader.exchange(frameFor(0x00, c.command)));
    EXPECT_EQ(reader.settings(), expected);
}

INSTANTIATE_TEST_SUITE_P(Sim, StoredSettings, ::testing::ValuesIn(kSettings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FieldDescriptions, BuildCardsOfKnownFamiliesInOrder) {
    std::vector<testing::ScriptedCard*> built;
    const CardFamilies families = testing::scriptedFamily(built);
    const ParsedField parsed = parseField(
        R"({"cards": [{"family": "scripted", "uid": "0A0B0C0D"},
                      {"family": "scripted", "uid": "01020304"}]})",
        families);
    ASSERT_TRUE(parsed.field) << parsed.error;
    // Stops the test before the indexing below if a card is missing.
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(built[0]->uid(), (Bytes{0x0A, 0x0B, 0x0C, 0x0D}));
    EXPECT_EQ(built[1]->uid(), (Bytes{0x01, 0x02, 0x03, 0x04}));
}

TEST(FieldDescriptions, ErrorsOfACardNameItsPlace) {
    // This family fails in two ways: without a uid it throws, and with one it returns no card.
    const CardFamilies families = {
        {"picky",
         [](const nlohmann::json& card) -> std::unique_ptr<CardModel> {
             if (!card.contains("uid")) {
                 throw FieldError("\"uid\" missing");
             }
             return nullptr;
         }},
    };
    // The second text is only the start of a message, so the loop searches for it. The place
    // cards[0] is put in front by parseField, as the factory throws without it.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {R"({"cards": [{"family": "picky"}]})", "cards[0]: \"uid\" missing"},
        {R"({"cards": [{"family": "picky", "uid": 1}]})", "cards[0]: the picky card could not"},
        {R"({"cards": [{"family": "other"}]})", "unknown card family \"other\" (known: picky)"},
    };
    for (const auto& [json, errorPart] : cases) {
        const ParsedField parsed = parseField(json, families);
        EXPECT_FALSE(parsed.field) << json;
        EXPECT_NE(parsed.error.find(errorPart), std::string::npos) << parsed.error;
    }
}

}  // namespace
}  // namespace rfid::sim
