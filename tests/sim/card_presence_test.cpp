// Cards taken out of the simulated reader's field and put back, through the library's control
// functions as the window's menu and rfidctl's batch lines use them.

#include <string>
#include <vector>

#include "support/simulated_reader.h"

namespace rfid::testing {
namespace {

// Two S50 cards; the first holds text in block 16.
const char* const kTwoCards = R"({"cards": [
    {"family": "mifare-s50", "uid": "21 43 65 87",
     "blocks": {"16": "48 65 6C 6C 6F 20 66 72 6F 6D 20 53 35 30 21 20"}},
    {"family": "mifare-s50", "uid": "22 43 65 87"}]})";

// Reads block 16 of the card that answers "All" with the transport key.
const std::string kReadBlock16 = "20 01 01 10 FF FF FF FF FF FF";
const std::string kWriteBlock16 = "21 01 01 10 FF FF FF FF FF FF 00112233445566778899AABBCCDDEEFF";

using CardPresence = SimulatedReaderTest;

std::vector<std::string> present(const SimulatorControl& control) {
    std::vector<std::string> list;
    const std::vector<SimulatedCard> cards = control.cards().value();
    for (const SimulatedCard& card : cards) {
        list.push_back((card.present ? "in " : "out ") + card.family + " " + card.identifier);
    }
    return list;
}

TEST_F(CardPresence, ListsTakesOutAndPutsBack) {
    ASSERT_EQ(control.loadField(kTwoCards), "");
    EXPECT_EQ(present(control),
              (std::vector<std::string>{"in mifare-s50 21 43 65 87", "in mifare-s50 22 43 65 87"}));

    EXPECT_EQ(control.setCardPresent("21436587", false), "");
    EXPECT_EQ(present(control), (std::vector<std::string>{"out mifare-s50 21 43 65 87",
                                                          "in mifare-s50 22 43 65 87"}));
    // Only the second card answers now: its block 16 is empty.
    EXPECT_EQ(run(kReadBlock16), Outcome::Success);
    EXPECT_EQ(session.ReceivedHex.substr(8, 8), "22436587");

    EXPECT_EQ(control.setCardPresent("22 43 65 87", false), "");
    EXPECT_EQ(run(kReadBlock16), Outcome::Failure);

    // Back, the first card kept its memory.
    EXPECT_EQ(control.setCardPresent("21:43:65:87", true), "");
    EXPECT_EQ(run(kReadBlock16), Outcome::Success);
    EXPECT_EQ(session.ReceivedHex.substr(8, 8 + 32),
              "21436587"
              "48656C6C6F2066726F6D205335302120");
}

TEST_F(CardPresence, ACardPutBackKeepsWhatWasWrittenAndForgetsItsHalt) {
    ASSERT_EQ(control.loadField(kTwoCards), "");
    ASSERT_EQ(control.setCardPresent("22436587", false), "");
    EXPECT_EQ(run(kWriteBlock16), Outcome::Success);
    // Read the number and halt the card: "Idle" no longer finds it.
    EXPECT_EQ(run("25 26 01"), Outcome::Success);
    EXPECT_EQ(run("25 26 00"), Outcome::Failure);

    ASSERT_EQ(control.setCardPresent("21436587", false), "");
    ASSERT_EQ(control.setCardPresent("21436587", true), "");
    EXPECT_EQ(run("25 26 00"), Outcome::Success);
    EXPECT_EQ(run(kReadBlock16), Outcome::Success);
    EXPECT_EQ(session.ReceivedHex.substr(16, 32), "00112233445566778899AABBCCDDEEFF");
}

TEST_F(CardPresence, RefusesWhatItCannotMove) {
    ASSERT_EQ(control.loadField(kTwoCards), "");
    const struct {
        const char* identifier;
        bool present;
        const char* says;
    } cases[] = {
        {"21436587", true, "no card with that identifier is out of the field"},
        {"01020304", false, "no card with that identifier is in the field"},
        {"2143658", false, "whole hex bytes"},
        {"21 43 65 8G", false, "hex bytes"},
        {"", false, "whole hex bytes"},
    };
    for (const auto& c : cases) {
        EXPECT_NE(control.setCardPresent(c.identifier, c.present).find(c.says), std::string::npos)
            << c.identifier;
    }
    // Nothing moved.
    EXPECT_EQ(present(control),
              (std::vector<std::string>{"in mifare-s50 21 43 65 87", "in mifare-s50 22 43 65 87"}));
    // A new field, or a reset, brings every card back.
    ASSERT_EQ(control.setCardPresent("21436587", false), "");
    ASSERT_EQ(control.loadField(kTwoCards), "");
    EXPECT_EQ(present(control).front(), "in mifare-s50 21 43 65 87");
}

// A tag and a card of each other standard: each is named by its UID (E0 first), its PUPI, or,
// for the identity card, whose PUPI every identity card shares, its number.
const char* const kOtherStandards = R"({"cards": [
    {"family": "iso15693", "uid": "E0 04 01 50 2A 6C 31 D4"},
    {"family": "typeb", "pupi": "5A 42 7E 01"},
    {"family": "identity-card", "pupi": "00 00 00 00", "number": "A1 B2 C3 D4 E5 F6 07 18"}]})";

TEST_F(CardPresence, EveryTagAndCardLeavesAndComesBackByItsIdentifier) {
    ASSERT_EQ(control.loadField(kOtherStandards), "");
    EXPECT_EQ(present(control), (std::vector<std::string>{
                                    "in iso15693 E0 04 01 50 2A 6C 31 D4",
                                    "in typeb 5A 42 7E 01",
                                    "in identity-card A1 B2 C3 D4 E5 F6 07 18",
                                }));
    const struct {
        const char* identifier;
        const char* findsIt;  // a command that only this card answers
    } cases[] = {
        {"E0 04 01 50 2A 6C 31 D4", "1B 22 D4316C2A500104E0"},
        {"5A 42 7E 01", "0B 5A427E01"},
        {"A1 B2 C3 D4 E5 F6 07 18", "26"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.findsIt), Outcome::Success) << c.identifier;
        ASSERT_EQ(control.setCardPresent(c.identifier, false), "") << c.identifier;
        EXPECT_EQ(run(c.findsIt), Outcome::Failure) << c.identifier;
        ASSERT_EQ(control.setCardPresent(c.identifier, true), "") << c.identifier;
        EXPECT_EQ(run(c.findsIt), Outcome::Success) << c.identifier;
    }
}

TEST_F(CardPresence, TagsAndCardsComeBackInTheirPowerOnState) {
    ASSERT_EQ(control.loadField(kOtherStandards), "");
    const struct {
        const char* identifier;
        const char* begin;  // leaves the card in a state past power-on
        const char* uses;   // succeeds only in that state
    } cases[] = {
        // Selected, the tag answers the select flag; powered up it is only ready.
        {"E0 04 01 50 2A 6C 31 D4", "15 22 D4316C2A500104E0", "1B 12"},
        // Active after its ATTRIB, the card takes APDUs; powered up it is idle.
        {"5A 42 7E 01", "0B 5A427E01", "0D 05 00 A4 00 00 00"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(run(c.begin), Outcome::Success) << c.identifier;
        EXPECT_EQ(run(c.uses), Outcome::Success) << c.identifier;
        ASSERT_EQ(run(c.begin), Outcome::Success) << c.identifier;
        ASSERT_EQ(control.setCardPresent(c.identifier, false), "") << c.identifier;
        ASSERT_EQ(control.setCardPresent(c.identifier, true), "") << c.identifier;
        EXPECT_EQ(run(c.uses), Outcome::Failure) << c.identifier;
    }
}

}  // namespace
}  // namespace rfid::testing
