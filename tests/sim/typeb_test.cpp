// Simulated Type B cards and the identity card through whole frames into the simulated reader:
// request and ATQB, Attrib by PUPI, reset, send data to the active card as an APDU, the
// identity card's reads, several cards, and the order of the reader's refusals.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "in_process_reader.h"
#include "scene.h"
#include "sim/card_families.h"

namespace rfid::testing {
namespace {

// An identity card and a plain card; the identity card has the lower PUPI.
const std::string kPupi = "41300A10";
const std::string kPlainPupi = "5A427E01";
const std::string kNumber = "A1B2C3D4E5F60718";
const std::string kFile = "2024030500000001";
const std::string kAtqb = "50" + kPupi + "00000000" + "008171";
const std::string kPlainAtqb = "50" + kPlainPupi + "103C9A01" + "007181";

const std::string kIdentity = R"({"family": "identity-card", "pupi": ")" + kPupi +
                              R"(", "number": ")" + kNumber + R"(", "file": ")" + kFile + "\"}";
const std::string kPlain = R"({"family": "typeb", "pupi": ")" + kPlainPupi +
                           R"(", "application_data": "10 3C 9A 01", "protocol_info": "00 71 81"})";

std::string fieldOf(const std::vector<std::string>& cards) {
    std::string joined;
    for (const std::string& card : cards) {
        joined += (joined.empty() ? "" : ", ") + card;
    }
    return R"({"cards": [)" + joined + "]}";
}

class TypeBField : public ::testing::Test {
protected:
    void load(const std::string& field) { ASSERT_EQ(reader.load(field), ""); }
    std::string send(const std::string& command) { return reader.exchange(command); }
    InProcessReader reader{sim::cardFamilies()};
};

using TypeBScene = Scene<std::string>;

const char* const kNoCard = "01 83";
const char* const kBadFormat = "01 85";
const char* const kUnsupported = "01 90";

// 0D with the count byte before the APDU.
std::string sendData(const std::string& apdu) {
    const std::size_t bytes = apdu.size() / 2;
    const char digits[] = "0123456789ABCDEF";
    return std::string("0D") + digits[bytes / 16] + digits[bytes % 16] + apdu;
}

const std::vector<TypeBScene> kScenes = {
    {"RequestAnswersTheLengthAndTheAtqb",
     fieldOf({kIdentity}),
     {{"09", "00 | 0C " + kAtqb}, {"0C", "00 | " + kPupi}}},
    {"AttribWithAnotherPupiFindsNoCard",
     fieldOf({kIdentity}),
     {{"0B 41 30 0A 11", kNoCard}, {sendData("0084000008"), kNoCard}}},
    {"ApduBeforeAttribFindsNoActiveCard",
     fieldOf({kIdentity}),
     {{sendData("0036000008"), kNoCard},
      // A request wakes the card but activates none.
      {"09", "00 | 0C " + kAtqb},
      {sendData("0036000008"), kNoCard}}},
    {"AttribThenApdus",
     fieldOf({kIdentity}),
     {{"0B" + kPupi, "00"},
      {sendData("0036000008"), "00 | " + kNumber + " 9000"},
      // The page's default send data is a REQB, which an active card leaves unanswered.
      {"0D 03 05 00 00", "01 82"},
      {"0D 03 05 00 08", "01 82"},
      {sendData("0036000004"), "00 | 6700"},
      {sendData("0036010008"), "00 | 6A86"},
      {sendData("00CA000008"), "00 | 6D00"},
      {sendData("80840000 08"), "00 | 6E00"},
      {sendData("00A4040007 A0000000031010"), "00 | 6A82"},
      {sendData("0084"), "00 | 6700"},
      // An Lc that the length contradicts.
      {sendData("00A4040005 A000"), "00 | 6700"},
      // An empty send reaches the card as an APDU too short to read.
      {"0D 00", "00 | 6700"},
      // A REQB for another family: the card stays silent and the reader times out.
      {"0D 03 05 30 00", "01 82"}}},
    // A REQB passed on reaches the whole field: the cards not active answer when its AFI calls
    // them, and the active card stays active.
    {"RequestThroughSendDataWakesTheOtherCards",
     fieldOf({kIdentity, kPlain}),
     {{"0B" + kPupi, "00"},
      {"0D 03 05 00 00", "00 | " + kPlainAtqb},
      {"0D 03 05 10 00", "00 | " + kPlainAtqb},
      {"0D 03 05 20 00", "01 82"},
      {sendData("0036000008"), "00 | " + kNumber + " 9000"}}},
    // HLTB with the card's PUPI halts it: no card is active after; another PUPI's is ignored.
    {"HaltTakesTheActiveCardOut",
     fieldOf({kIdentity}),
     {{"0B" + kPupi, "00"},
      {"0D 05 50" + kPlainPupi, "01 82"},
      {"0D 05 50" + kPupi, "00 | 00"},
      {sendData("0036000008"), kNoCard}}},
    // Identity cards all report one PUPI: an ATTRIB makes them all active, and their differing
    // answers collide while alike ones are heard.
    {"EqualPupisAllBecomeActive",
     fieldOf({R"({"family": "identity-card", "pupi": "00000000", "number": "1111111111111111"})",
              R"({"family": "identity-card", "pupi": "00000000", "number": "2222222222222222"})"}),
     {{"0B 00000000", "00"},
      {sendData("0036000008"), "01 84"},
      {sendData("00A4040007 A0000000031010"), "00 | 6A82"},
      {"26", "01 84"},
      {"27", "00 | 08 0102030405060708"}}},
    {"NextRequestEndsTheActiveCardsDialogue",
     fieldOf({kIdentity}),
     {{"0B" + kPupi, "00"}, {"09", "00 | 0C " + kAtqb}, {sendData("0036000008"), kNoCard}}},
    {"IdentityCardNumberAndFileIdentifier",
     fieldOf({kIdentity}),
     {{"26", "00 | 08 " + kNumber},
      {"27", "00 | 08 " + kFile},
      // The read left the card active.
      {sendData("0036000008"), "00 | " + kNumber + " 9000"}}},
    {"PlainCardKnowsNoIdentityRead",
     fieldOf({kPlain}),
     {{"26", kUnsupported},
      {"27", kUnsupported},
      {sendData("0036000008"), "00 | 6D00"},
      {"09", "00 | 0C " + kPlainAtqb}}},
    // A REQB's AFI: 00 calls every card, X0 every card of family X, any other value only the
    // card of exactly that AFI (0Y: proprietary sub-family Y). The REQBs go through send data
    // while the identity card is active, which answers none of them.
    {"RequestAfiCallsTheCardsFamily",
     fieldOf({R"({"family": "typeb", "pupi": ")" + kPlainPupi +
                  R"(", "application_data": "13 3C 9A 01", "protocol_info": "00 71 81"})",
              kIdentity}),
     {{"0B" + kPupi, "00"},
      {"0D 03 05 00 00", "00 | 50" + kPlainPupi + "133C9A01007181"},
      {"0D 03 05 10 00", "00 | 50" + kPlainPupi + "133C9A01007181"},
      {"0D 03 05 13 00", "00 | 50" + kPlainPupi + "133C9A01007181"},
      {"0D 03 05 14 00", "01 82"},
      {"0D 03 05 20 00", "01 82"},
      {"0D 03 05 03 00", "01 82"},
      {"0D 03 05 01 00", "01 82"}}},
    {"SeveralCardsTheLowestPupiAnswersWhateverTheOrder",
     fieldOf({kPlain, kIdentity}),
     {{"09", "00 | 0C " + kAtqb},
      {"09", "00 | 0C " + kAtqb},
      {"0C", "00 | " + kPupi},
      {"26", "00 | 08 " + kNumber},
      // Attrib reaches the other card by its PUPI.
      {"0B" + kPlainPupi, "00"},
      {sendData("0036000008"), "00 | 6D00"}}},
    {"EmptyField",
     fieldOf({}),
     {{"09", kNoCard}, {"0B" + kPupi, kNoCard}, {"0C", kNoCard}, {"26", kNoCard}}},
    // The frame's format is judged before any card is looked for.
    {"FormatBeforeNoCard",
     fieldOf({}),
     {{"09 00", kBadFormat},
      {"0B 41 30 0A", kBadFormat},
      {"0B 41 30 0A 10 00", kBadFormat},
      {"0C 00", kBadFormat},
      {"0D", kBadFormat},
      {"0D 03 05 00", kBadFormat},
      {"0D 01 05 00", kBadFormat},
      {"26 00", kBadFormat},
      {"27 00", kBadFormat}}},
};

class TypeBCards : public SceneTest<TypeBField, std::string> {};

TEST_P(TypeBCards, BehaveAsTheStandardSays) {
    play();
}

INSTANTIATE_TEST_SUITE_P(Sim, TypeBCards, ::testing::ValuesIn(kScenes), sceneName<std::string>);

TEST_F(TypeBField, GetChallengeIsFreshEachTime) {
    load(fieldOf({kIdentity}));
    ASSERT_EQ(send("0B" + kPupi), "00");
    std::vector<std::string> challenges;
    for (int i = 0; i < 4; ++i) {
        const std::string reply = send(sendData("0084000008"));
        ASSERT_EQ(reply.size(), 2u + 16u + 4u) << reply;
        EXPECT_EQ(reply.substr(0, 2), "00");
        EXPECT_EQ(reply.substr(18), "9000");
        challenges.push_back(reply.substr(2, 16));
    }
    for (std::size_t i = 0; i < challenges.size(); ++i) {
        for (std::size_t j = i + 1; j < challenges.size(); ++j) {
            EXPECT_NE(challenges[i], challenges[j]) << i << " and " << j;
        }
    }
}

TEST_F(TypeBField, DescriptionErrorsNameTheKey) {
    const struct {
        std::string card;
        std::string key;
    } cases[] = {
        {R"({"family": "typeb", "pupi": "41 30 0A"})", "pupi"},
        {R"({"family": "typeb", "protocol_info": "00 81"})", "protocol_info"},
        {R"({"family": "typeb", "number": "00"})", "number"},
        {R"({"family": "identity-card", "number": "01 02 03 04 05 06 07"})", "number"},
        {R"({"family": "identity-card", "file": 5})", "file"},
        {R"({"family": "identity-card", "application_data": "zz zz zz zz"})", "application_data"},
    };
    for (const auto& c : cases) {
        const std::string error = reader.load(fieldOf({c.card}));
        EXPECT_NE(error.find(c.key), std::string::npos) << c.card << ": " << error;
    }
}

}  // namespace
}  // namespace rfid::testing
