// Simulated ISO15693 tags as the standard has them, through whole frames into the simulated
// reader library: inventory of several tags, addressing by a UID taken from the inventory,
// the select flag, the option flag's security bytes, locks that only set, blocks past the end,
// and unaddressed commands meeting several tags at once.

#include <string>
#include <vector>

#include "mifare_session.h"
#include "scene.h"

namespace rfid::testing {
namespace {

// Printed E0 first; the link carries it least significant byte first.
const std::string kUidA = "E004010011111111";
const std::string kLinkA = "11111111000104E0";
const std::string kUidB = "E007000022222222";
const std::string kLinkB = "22222222000007E0";
const std::string kZeros = "00000000";

std::string tag(const std::string& uid, const std::string& more = "") {
    return R"({"family": "iso15693", "uid": ")" + uid + "\"" + more + "}";
}

std::string field(const std::string& tags) {
    return R"({"cards": [)" + tags + "]}";
}

const std::string kTwo = field(tag(kUidA, R"(, "blocks": {"1": "0A0B0C0D"}, "dsfid": "08")") +
                               ", " + tag(kUidB, R"(, "blocks": {"1": "B1B1B1B1"})"));

const char* const kNoCard = "01 83";
const char* const kCollision = "01 84";
const char* const kBadFormat = "01 85";
const char* const kNoSuchBlock = "01 93";
const char* const kLocked = "01 94";
const char* const kLockFailed = "01 95";

using FieldScene = Scene<std::string>;

const std::vector<FieldScene> kScenes = {
    {"InventoryOfThreeTags",
     field(tag(kUidA, R"(, "dsfid": "08")") + ", " + tag(kUidB) + ", " +
           tag("E0 04 01 00 33 33 33 33")),
     {{"10 06 00 00",
       "00 | 03 | 0008" + kLinkA + " | 0000" + kLinkB + " | 0000" + "33333333000104E0"}}},
    {"InventoryOfAnEmptyField", field(""), {{"10 06 00 00", kNoCard}}},
    {"AddressedReadByTheUidOfTheInventoryRecordOrItsPrintedOrder",
     kTwo,
     {{"11 22 01 01" + kLinkB, "00 | 00 | B1B1B1B1"},
      {"11 22 01 01" + kUidA, "00 | 00 | 0A0B0C0D"},
      {"11 22 01 01 E0 00 00 00 00 00 00 00", kNoCard}}},
    {"AddressFlagWithoutUidIsRefused",
     kTwo,
     {{"11 22 01 05", kBadFormat}, {"13 22 05", kBadFormat}, {"18 22", kBadFormat}}},
    {"UnaddressedCommandsCollideWithSeveralTags",
     kTwo,
     {{"11 02 01 05", kCollision}, {"1B 02", kCollision}, {"12 42 05 01 11223344", kCollision}}},
    {"UnaddressedCommandsReachTheOneTag",
     field(tag(kUidA)),
     {{"12 42 05 01 11223344", "00 | 00"}, {"11 02 05 01", "00 | 00 | 11223344"}}},
    {"SelectThenTheSelectFlag",
     kTwo,
     {{"11 52 01 01", kNoCard},
      {"15 22" + kLinkB, "00 | 00"},
      {"11 52 01 01", "00 | 00 | 00 B1B1B1B1"},
      {"15 02" + kLinkA, "00 | 00"},
      {"11 52 01 01", "00 | 00 | 00 0A0B0C0D"},
      {"15 22", kBadFormat}}},
    {"OptionFlagReadGivesEachBlocksSecurityByteFirst",
     field(tag(kUidA, R"(, "blocks": {"2": "22222222"}, "locked_blocks": [2])")),
     {{"11 42 01 02", "00 | 00 | 00 " + kZeros + " | 01 22222222"}}},
    {"LockedBlockAndAfiRefuseWritesAndChangeNothing",
     field(tag(
         kUidA,
         R"(, "blocks": {"3": "33333333"}, "locked_blocks": [3], "afi": "07", "afi_locked": true)")),
     {{"12 02 03 01 FFFFFFFF", kLocked},
      {"12 02 02 02 FFFFFFFF FFFFFFFF", kLocked},
      {"11 02 02 02", "00 | 00 | " + kZeros + "33333333"},
      {"17 02 09", kLocked},
      {"1B 02", "00 | 00 0F" + kLinkA + " 00 07 1B 03 01"},
      {"1C 02 02 03", "00 | 00 | 00 01 00"}}},
    {"LockingTwiceIsRefused",
     field(tag(kUidA)),
     {{"13 02 05", "00 | 00"},
      {"13 02 05", kLockFailed},
      {"12 02 05 01 11223344", kLocked},
      {"18 02", "00 | 00"},
      {"18 02", kLockFailed},
      {"17 02 01", kLocked},
      {"19 02 08", "00 | 00"},
      {"1A 02", "00 | 00"},
      {"1A 02", kLockFailed},
      {"19 02 09", kLocked},
      {"1B 22" + kLinkA, "00 | 00 0F" + kLinkA + " 08 00 1B 03 01"}}},
    {"BlocksPastTheEnd",
     field(tag(kUidA)),
     {{"11 02 1B 01", "00 | 00 | " + kZeros},
      {"11 02 1B 02", kNoSuchBlock},
      {"12 02 1C 01 11223344", kNoSuchBlock},
      {"13 02 1C", kNoSuchBlock},
      {"1C 02 1A 03", kNoSuchBlock}}},
    // 255 one-byte blocks would make a reply longer than one frame holds: refused, never cut.
    {"RepliesLongerThanAFrameAreRefused",
     field(tag(kUidA, R"(, "block_count": 256, "block_size": 1)")),
     {{"1C 02 00 FF", "01 10"}, {"11 02 00 FF", "01 10"}, {"1C 02 FE 02", "00 | 00 | 00 00"}}},
    {"WriteIsReadBack",
     field(tag(kUidA, R"(, "block_count": 8, "block_size": 8)")),
     {{"12 22 06 02" + kLinkA + "0102030405060708 1112131415161718", "00 | 00"},
      {"11 02 06 02", "00 | 00 | 0102030405060708 1112131415161718"},
      {"12 02 06 01 01020304", kBadFormat},
      {"1B 02", "00 | 00 0F" + kLinkA + " 00 00 07 07 01"}}},
};

class Iso15693Field : public MifareSession {};
using Iso15693Behaviour = SceneTest<Iso15693Field, std::string>;

TEST_P(Iso15693Behaviour, AsTheStandardHasIt) {
    play();
}

INSTANTIATE_TEST_SUITE_P(Sim, Iso15693Behaviour, ::testing::ValuesIn(kScenes),
                         sceneName<std::string>);

}  // namespace
}  // namespace rfid::testing
