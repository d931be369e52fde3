// The seam between reader and cards: each radio standard's air interface owns its command
// bytes and runs request, anticollision, select and halt across all cards of its kind. Seen
// with test cards that have nothing but layer 3 of ISO14443-A, through whole frames.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "in_process_reader.h"
#include "scene.h"
#include "scripted_card.h"

namespace rfid::testing {
namespace {

using State = sim::Iso14443ACard::State;

// A field of scripted cards with the given UIDs, in this order.
std::string fieldOf(const std::vector<std::string>& uids) {
    std::string cards;
    for (const std::string& uid : uids) {
        cards += std::string(cards.empty() ? "" : ", ") + R"({"family": "scripted", "uid": ")" +
                 uid + "\"}";
    }
    return R"({"cards": [)" + cards + "]}";
}

class ScriptedField : public ::testing::Test {
protected:
    void load(const std::vector<std::string>& uids) { ASSERT_EQ(reader.load(fieldOf(uids)), ""); }
    std::string send(const std::string& command) { return reader.exchange(command); }
    std::vector<ScriptedCard*> cards;
    InProcessReader reader{scriptedFamily(cards)};
};

// Replies as status and data; failures as 01 and their code.
const char* const kNoCard = "01 83";
const char* const kUnknownCommand = "01 8F";
const char* const kUnsupported = "01 90";
const char* const kBadFormat = "01 85";

struct Routing {
    const char* name;
    std::vector<std::string> uids;
    const char* command;
    const char* reply;
};

void PrintTo(const Routing& c, std::ostream* out) {
    *out << c.name;
}

// A card command of a standard without a card of its kind in the field finds no card; a byte
// that no standard and not the reader owns is unknown.
const std::vector<Routing> kRouting = {
    {"ReadCardNumberEmptyField", {}, "25 26 00", kNoCard},
    {"HaltEmptyField", {}, "06", kNoCard},
    {"MifareReadEmptyField", {}, "20 00 01 10 FFFFFFFFFFFF", kNoCard},
    {"UltralightEmptyField", {}, "E3 00", kNoCard},
    {"TypeBRequest", {"11223344"}, "09", kNoCard},
    {"TypeBAttrib", {"11223344"}, "0B 11 22 33 44", kNoCard},
    {"IdentityCardNumber", {"11223344"}, "26", kNoCard},
    {"Iso15693Inventory", {"11223344"}, "10 06 00", kNoCard},
    {"Iso15693SecurityStatus", {"11223344"}, "1C", kNoCard},
    {"UnknownByte", {"11223344"}, "FE", kUnknownCommand},
    {"ByteBetweenStandards", {"11223344"}, "14", kUnknownCommand},
    {"UnknownByteEmptyField", {}, "07", kUnknownCommand},
    // An A card is there, but it speaks neither command set.
    {"MifareCommandToOtherCard", {"11223344"}, "20 00 01 10 FFFFFFFFFFFF", kUnsupported},
    {"UltralightCommandToOtherCard", {"11223344"}, "E3 00", kUnsupported},
    {"RequestCodeUnknown", {"11223344"}, "25 27 00", kBadFormat},
    {"HaltFlagUnknown", {"11223344"}, "25 26 02", kBadFormat},
    {"ReadCardNumberShort", {"11223344"}, "25 26", kBadFormat},
    {"HaltWithData", {"11223344"}, "06 00", kBadFormat},
    {"MifareModeHighBits", {"11223344"}, "20 04 01 10 FFFFFFFFFFFF", kBadFormat},
};

class CommandRouting : public ScriptedField, public ::testing::WithParamInterface<Routing> {};

TEST_P(CommandRouting, TellsNoCardFromUnknownCommand) {
    const Routing& c = GetParam();
    load(c.uids);
    EXPECT_EQ(reader.exchange(c.command), compact(c.reply));
}

INSTANTIATE_TEST_SUITE_P(Sim, CommandRouting, ::testing::ValuesIn(kRouting),
                         [](const auto& info) { return std::string(info.param.name); });

using UidScene = Scene<std::vector<std::string>>;

// Read card number (25) answers the count byte (00 one card, 01 several) and the UID.
// Among 11.., 12.. and 10.., anticollision meets the first difference at bit 0 of the first
// byte and goes on with 11 (bit 1); then between 12 and 10 at bit 1, and takes 12.
const std::vector<std::string> kThree = {"12 22 33 44", "11 22 33 44", "10 22 33 44"};

const std::vector<UidScene> kScenes = {
    {"SeveralAnswerTheSameIsChosenEveryTime",
     kThree,
     {{"25 26 00", "00 | 01 11223344"},
      {"25 26 00", "00 | 01 11223344"},
      {"25 52 00", "00 | 01 11223344"}}},
    {"ChoiceFollowsTheUidNotTheListOrder",
     {"10 22 33 44", "11 22 33 44", "12 22 33 44"},
     {{"25 26 00", "00 | 01 11223344"}}},
    {"HaltTakesOneOutAndTheNextRequestFindsAnother",
     kThree,
     {{"25 26 01", "00 | 01 11223344"},
      {"25 26 01", "00 | 01 12223344"},
      {"25 26 01", "00 | 00 10223344"},
      {"25 26 00", kNoCard}}},
    {"WakeUpBringsTheHaltedBack",
     kThree,
     {{"25 26 01", "00 | 01 11223344"},
      {"25 26 00", "00 | 01 12223344"},
      {"25 52 00", "00 | 01 11223344"}}},
    {"OneCardAnswersRepeatedIdleRequests",
     {"A1 B2 C3 D4"},
     {{"25 26 00", "00 | 00 A1B2C3D4"}, {"25 26 00", "00 | 00 A1B2C3D4"}}},
    // A card woken from Halted falls back there when the next request ends its dialogue.
    {"WokenCardIsHaltedAgainForTheNextIdleRequest",
     {"A1 B2 C3 D4"},
     {{"25 26 01", "00 | 00 A1B2C3D4"},
      {"25 26 00", kNoCard},
      {"25 52 00", "00 | 00 A1B2C3D4"},
      {"25 26 00", kNoCard},
      {"25 52 00", "00 | 00 A1B2C3D4"}}},
    {"HaltCommandHaltsTheCardTheLastCommandSelected",
     kThree,
     {{"25 26 00", "00 | 01 11223344"},
      {"06", "00"},
      {"25 26 00", "00 | 01 12223344"},
      {"06", "00"},
      {"06", kNoCard},
      {"25 26 00", "00 | 00 10223344"}}},
    {"HaltBeforeAnySelectionFindsNoCard", kThree, {{"06", kNoCard}}},
    // The cascade tag 88 of a 7-byte UID differs from 08 in bit 7 and wins.
    {"SevenByteUidCascades",
     {"08 22 33 44", "04 11 22 33 44 55 66"},
     {{"25 26 00", "00 | 01 04112233445566"}}},
    {"SevenByteUidsDifferingAtTheSecondLevel",
     {"04 11 22 33 44 55 66", "04 11 22 33 44 55 67"},
     {{"25 26 01", "00 | 01 04112233445567"}, {"25 26 00", "00 | 00 04112233445566"}}},
    {"FailedCommandEndsTheSelection",
     {"A1 B2 C3 D4"},
     {{"25 26 00", "00 | 00 A1B2C3D4"},
      {"20 00 01 10 FFFFFFFFFFFF", kUnsupported},
      {"06", kNoCard},
      {"25 26 00", "00 | 00 A1B2C3D4"}}},
};

using RequestSelectHalt = SceneTest<ScriptedField, std::vector<std::string>>;

TEST_P(RequestSelectHalt, RunAcrossTheCardsInTheField) {
    play();
}

INSTANTIATE_TEST_SUITE_P(Sim, RequestSelectHalt, ::testing::ValuesIn(kScenes),
                         sceneName<std::vector<std::string>>);

TEST_F(ScriptedField, OnlyTheChosenCardStaysActive) {
    load(kThree);
    reader.exchange("25 26 00");
    EXPECT_EQ(cards[0]->state(), State::Idle);
    EXPECT_EQ(cards[1]->state(), State::Active);
    EXPECT_EQ(cards[2]->state(), State::Idle);

    reader.exchange("06");
    EXPECT_EQ(cards[1]->state(), State::Halted);
    // A command of another standard leaves the ISO14443-A cards as they are.
    reader.exchange("25 26 00");
    reader.exchange("10 06 00");
    EXPECT_EQ(cards[0]->state(), State::Active);
    EXPECT_EQ(cards[1]->state(), State::Halted);
}

TEST(CardsWithoutAnInterface, AreRefusedWhenTheFieldIsLoaded) {
    struct Stranger final : sim::CardModel {
        std::string_view family() const override { return "stranger"; }
    };
    InProcessReader reader(
        {{"stranger", [](const nlohmann::json&) { return std::make_unique<Stranger>(); }}});
    ASSERT_EQ(reader.load(R"({"reader": {"address": "00"}})"), "");
    EXPECT_EQ(reader.load(R"({"reader": {"address": "05"}, "cards": [{"family": "stranger"}]})"),
              "cards[0]: no air interface serves the stranger card");
    // Nothing changed: the reader still answers at its old address.
    EXPECT_EQ(reader.exchange("83"), compact("00 | 00 0F00000000000000"));
}

}  // namespace
}  // namespace rfid::testing
