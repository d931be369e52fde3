// The reader model in-process: stored settings the wire never shows, and how commands reach
// the cards of a field.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "sim/field.h"
#include "sim/reader.h"

namespace rfid::sim {
namespace {

Bytes frameFor(std::uint8_t address, const Bytes& body) {
    Bytes frame;
    frame.reserve(body.size() + 5);
    frame.push_back(0xAA);
    frame.push_back(address);
    frame.push_back(static_cast<std::uint8_t>(body.size()));
    for (const std::uint8_t byte : body) {
        frame.push_back(byte);
    }
    std::uint8_t check = 0;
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
    if (c.expectedChange) {
        c.expectedChange(expected);
    }
    ASSERT_TRUE(reader.exchange(frameFor(0x00, c.command)));
    EXPECT_EQ(reader.settings(), expected);
}

INSTANTIATE_TEST_SUITE_P(Sim, StoredSettings, ::testing::ValuesIn(kSettings),
                         [](const auto& info) { return std::string(info.param.name); });

// Answers one command byte with a reply that names the card, and records what it saw.
class ScriptedCard final : public CardModel {
public:
    ScriptedCard(std::uint8_t command, std::uint8_t tag, std::vector<Bytes>* seen)
        : command_(command), tag_(tag), seen_(seen) {}
    std::string_view family() const override { return "scripted"; }
    std::optional<CardReply> answer(std::uint8_t command,
                                    std::span<const std::uint8_t> data) override {
        if (command != command_) {
            return std::nullopt;
        }
        seen_->emplace_back(data.begin(), data.end());
        return CardReply{kStatusOk, {tag_}};
    }

private:
    std::uint8_t command_;
    std::uint8_t tag_;
    std::vector<Bytes>* seen_;
};

TEST(CardsInTheField, FirstCardThatKnowsTheCommandAnswers) {
    std::vector<Bytes> seen;
    std::vector<std::unique_ptr<CardModel>> cards;
    cards.push_back(std::make_unique<ScriptedCard>(0x25, 0x01, &seen));
    cards.push_back(std::make_unique<ScriptedCard>(0x10, 0x02, &seen));
    cards.push_back(std::make_unique<ScriptedCard>(0x10, 0x03, &seen));
    Reader reader(ReaderSettings{}, std::move(cards));

    EXPECT_EQ(reader.exchange(frameFor(0x00, {0x10, 0x06, 0x00})),
              (Bytes{0xAA, 0x00, 0x02, 0x00, 0x02, 0x00, 0xBB}));
    EXPECT_EQ(seen, (std::vector<Bytes>{{0x06, 0x00}}));
    // A command no card knows is the reader's unknown command.
    EXPECT_EQ(reader.exchange(frameFor(0x00, {0x20})),
              (Bytes{0xAA, 0x00, 0x02, 0x01, 0x8F, 0x8C, 0xBB}));
    // The reader's own commands never reach the cards.
    reader.exchange(frameFor(0x00, {0x83}));
    EXPECT_EQ(seen.size(), 1u);
}

TEST(FieldDescriptions, BuildCardsOfKnownFamiliesInOrder) {
    std::vector<Bytes> seen;
    std::vector<std::string> built;
    const CardFamilies families = {
        {"scripted",
         [&](const nlohmann::json& card) {
             built.push_back(card.at("name").get<std::string>());
             return std::make_unique<ScriptedCard>(0x10, static_cast<std::uint8_t>(built.size()),
                                                   &seen);
         }},
    };
    ParsedField parsed = parseField(
        R"({"cards": [{"family": "scripted", "name": "a"}, {"family": "scripted", "name": "b"}]})",
        families);
    ASSERT_TRUE(parsed.field) << parsed.error;
    EXPECT_EQ(built, (std::vector<std::string>{"a", "b"}));

    Reader reader(parsed.field->reader, std::move(parsed.field->cards));
    EXPECT_EQ(reader.exchange(frameFor(0x00, {0x10})),
              (Bytes{0xAA, 0x00, 0x02, 0x00, 0x01, 0x03, 0xBB}));
}

TEST(FieldDescriptions, ErrorsOfACardNameItsPlace) {
    const CardFamilies families = {
        {"picky",
         [](const nlohmann::json& card) -> std::unique_ptr<CardModel> {
             if (!card.contains("uid")) {
                 throw FieldError("\"uid\" missing");
             }
             return nullptr;
         }},
    };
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
