// Simulated ISO15693 tags as the standard has them, through whole frames into the simulated
// reader library: inventory of several tags, called by AFI and mask, addressing by a UID in the
// order the air carries it, select and the select flag, the option flag's security bytes,
// locks that only set, blocks past the end, and unaddressed commands reaching every tag.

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
    // Inventory: flags, AFI (with the AFI flag 10), mask length in bits, the mask.
    {"InventoryCallsTagsByAfi",
     field(tag(kUidA, R"(, "afi": "12")") + ", " + tag(kUidB, R"(, "afi": "22")") + ", " +
           tag("E0 04 01 00 33 33 33 33")),
     {{"10 06 12 00",
       "00 | 03 | 0000" + kLinkA + " | 0000" + kLinkB + " | 0000" + "33333333000104E0"},
      {"10 16 00 00",
       "00 | 03 | 0000" + kLinkA + " | 0000" + kLinkB + " | 0000" + "33333333000104E0"},
      {"10 16 10 00", "00 | 01 | 0000" + kLinkA},
      {"10 16 12 00", "00 | 01 | 0000" + kLinkA},
      {"10 16 02 00", "00 | 02 | 0000" + kLinkA + " | 0000" + kLinkB},
      {"10 16 20 00", "00 | 01 | 0000" + kLinkB},
      {"10 16 13 00", kNoCard},
      {"17 22 31 33333333000104E0", "00 | 00"},
      {"10 16 30 00", "00 | 01 | 0000 33333333000104E0"},
      {"10 16 01 00", "00 | 01 | 0000 33333333000104E0"}}},
    {"InventoryCallsTagsByTheMaskOfTheUidsLowBits",
     field(tag(kUidA) + ", " + tag(kUidB) + ", " + tag("E0 04 01 00 33 33 33 21")),
     {{"10 06 00 08 11", "00 | 01 | 0000" + kLinkA},
      {"10 06 00 04 01", "00 | 02 | 0000" + kLinkA + " | 0000 21333333000104E0"},
      {"10 06 00 0C 2102", kNoCard},
      {"10 06 00 0C 2103", "00 | 01 | 0000 21333333000104E0"},
      {"10 06 00 40" + kLinkB, "00 | 01 | 0000" + kLinkB},
      {"10 06 00 08", kBadFormat},
      {"10 06 00 41 000000000000000000", kBadFormat}}},
    // A tag matches a UID least significant byte first only, as it comes over the air: the
    // printed order (E0 first) names another tag, or none.
    {"AddressedReadByTheUidInTheOrderOfTheAir",
     kTwo,
     {{"11 22 01 01" + kLinkB, "00 | 00 | B1B1B1B1"},
      {"11 22 01 01" + kLinkA, "00 | 00 | 0A0B0C0D"},
      {"11 22 01 01" + kUidA, kNoCard},
      {"15 22" + kUidB, kNoCard},
      {"11 22 01 01 E0 00 00 00 00 00 00 00", kNoCard}}},
    {"UidsThatAreEachOthersReverseReachTheirOwnTags",
     field(tag("E0 01 02 03 04 05 06 E0", R"(, "blocks": {"0": "AAAAAAAA"})") + ", " +
           tag("E0 06 05 04 03 02 01 E0", R"(, "blocks": {"0": "BBBBBBBB"})")),
     {{"11 22 00 01 E0 06 05 04 03 02 01 E0", "00 | 00 | AAAAAAAA"},
      {"11 22 00 01 E0 01 02 03 04 05 06 E0", "00 | 00 | BBBBBBBB"}}},
    {"AddressFlagWithoutUidIsRefused",
     kTwo,
     {{"11 22 01 05", kBadFormat}, {"13 22 05", kBadFormat}, {"18 22", kBadFormat}}},
    // Without address or select flag every tag takes the command: alike answers are heard as
    // one, differing ones collide; a write or lock changes every tag.
    {"UnaddressedCommandsReachEveryTag",
     kTwo,
     {{"11 02 01 05", kCollision},
      {"1B 02", kCollision},
      {"11 02 05 01", "00 | 00 | " + kZeros},
      {"12 42 05 01 11223344", "00 | 00"},
      {"11 22 05 01" + kLinkA, "00 | 00 | 11223344"},
      {"11 22 05 01" + kLinkB, "00 | 00 | 11223344"},
      {"13 02 06", "00 | 00"},
      {"1C 22 06 01" + kLinkB, "00 | 00 | 01"},
      {"13 02 06", kLockFailed},
      {"17 02 33", "00 | 00"},
      {"10 16 33 00", "00 | 02 | 0008" + kLinkA + " | 0000" + kLinkB}}},
    {"UnaddressedCommandsCollideWhereOnlySomeTagsRefuse",
     field(tag(kUidA, R"(, "locked_blocks": [2])") + ", " + tag(kUidB)),
     {{"12 02 02 01 11223344", kCollision},
      {"11 22 02 01" + kLinkA, "00 | 00 | " + kZeros},
      {"11 22 02 01" + kLinkB, "00 | 00 | 11223344"}}},
    {"BytesBeyondACommandChangeNothing",
     field(tag(kUidA)),
     {{"13 02 05 FF", kBadFormat}, {"1C 02 05 01", "00 | 00 | 00"}}},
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
    // A select for a UID no tag has still sends the selected tag back to ready.
    {"SelectOfAnAbsentUidLeavesNoTagSelected",
     kTwo,
     {{"15 22" + kLinkB, "00 | 00"},
      {"15 22 0000000000000000", kNoCard},
      {"11 52 01 01", kNoCard}}},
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
