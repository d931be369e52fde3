// Simulated Mifare S50 and S70 cards as their datasheet has them, through whole frames into the
// simulated reader library: access conditions, keys, value blocks, halt and wake-up, several
// cards, and what a command leaves on the card.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "mifare_session.h"
#include "scene.h"

namespace rfid::testing {
namespace {

// Loads a JSON description of cards, sends whole command frames to the simulated reader and
// compares each hex reply with an expected one. The first two suites go through the access codes
// of sector 1, with a fresh card loaded for each key that writes. The scene tables work the other
// way round: a step runs on what the steps before it left on the card, so their order matters.
// Four tables share the one scene test, and ok() builds the successful replies that carry the UID
// of the card.
const std::string kUid = "11223344";
const std::string kKeyA = "111111111111";
const std::string kKeyB = "222222222222";
// 100 in block 4, in the value format.
const std::string kValue100 = "64000000 9BFFFFFF 64000000 04FB04FB";
// Sixteen zero bytes: what an untouched data block reads, and what the write test stores over the
// value.
const std::string kZeros = "00000000000000000000000000000000";

// One S50 whose sector 1 is guarded by kKeyA, kKeyB and `access` (with the general-purpose
// byte), and holds 100 in its first block.
std::string s50WithSector1(const std::string& access, const std::string& more = "") {
    // `more` goes in behind the closing brace of the values, still inside the card object, so a
    // non-empty one has to begin with a comma. The value sits under 4 because that is the first
    // block of sector 1.
    return R"({"cards": [{"family": "mifare-s50", "uid": ")" + kUid +
           R"(", "sectors": {"1": {"key_a": ")" + kKeyA + R"(", "access": ")" + access +
           R"(", "key_b": ")" + kKeyB + R"("}}, "values": {"4": 100})" + more + "}]}";
}

// Builds the reply to a successful card command: status 00, the UID, then any data. Spaces in
// `data` are for reading only and drop out in compact, and ok("65000000") gives
// 001122334465000000. It fits only cards with kUid; the scene with a second card writes that
// card's replies out.
std::string ok(const std::string& data = "") {
    return compact("00" + kUid + data);
}

// ---- Data blocks: the eight codes ---------------------------------------------------------

struct DataAccess {
    const char* code;    // C1 C2 C3 of the block's group
    // For code 110 the bytes 08 77 8F hold C1 = 0111, C2 = 1111 and C3 = 1000, the trailer's bit
    // leftmost, and each of them once more inverted. So the three data groups get 110 and the
    // trailer gets 011.
    const char* access;  // access bytes, the trailer at 011 so that key B serves
    // Keys allowed: "AB", "A", "B" or "" for never.
    const char* read;
    const char* write;
    // Code 110 is the one row where both value operations are possible but for different keys:
    // raising needs key B, lowering takes either.
    const char* increment;
    const char* decrement;
};

// GoogleTest finds this through the namespace of its argument, so it has to stay beside
// DataAccess. A failure then names the code instead of dumping the bytes of the struct.
void PrintTo(const DataAccess& c, std::ostream* out) {
    *out << c.code;
}

// The four strings after the access bytes stand for read, write, increment and decrement, in that
// order. Row 001 says that either key reads and decrements, and that neither writes or increments.
const std::vector<DataAccess> kDataAccess = {
    {"000", "7F 07 88 00", "AB", "AB", "AB", "AB"}, {"001", "7F 00 F8 00", "AB", "", "", "AB"},
    {"010", "0F 07 8F 00", "AB", "", "", ""},       {"011", "0F 00 FF 00", "B", "B", "", ""},
    {"100", "78 77 88 00", "AB", "B", "", ""},      {"101", "78 70 F8 00", "B", "", "", ""},
    {"110", "08 77 8F 00", "AB", "B", "B", "AB"},   {"111", "08 70 FF 00", "", "", "", ""},
};

// MifareSession is a fixture already, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class DataBlockAccess : public MifareSession, public ::testing::WithParamInterface<DataAccess> {};

// Sends eight commands for a code, four operations with two keys each. For 110 an increment gives
// 01 94 with key A and 101 with key B, while a decrement gives 99 with both.
TEST_P(DataBlockAccess, EachKeyMayDoWhatTheCodeAllows) {
    const DataAccess& c = GetParam();
    struct Operation {
        const char* name;
        const char* keys;
        // Mode and key are both arguments because they must change together: the mode says which
        // of the sector's two keys is meant.
        std::function<std::string(int mode, const std::string& key)> command;
        std::string done;
        // Kept with its space and put through compact at the comparison, unlike `done`, which ok()
        // has compacted already.
        std::string refused;
    };
    // Reads and writes name block 4, increments and decrements name sector 1, whose value lives in
    // that same block. Amounts are little-endian, so 01000000 is 1 and 100 becomes 0x65 or 0x63.
    const std::vector<Operation> operations = {
        {"read", c.read, [](int m, const std::string& k) { return readBlocks(m, 4, 1, k); },
         ok(kValue100), "01 84"},
        {"write", c.write, [](int m, const std::string& k) { return writeBlocks(m, 4, k, kZeros); },
         ok(), "01 94"},
        {"increment", c.increment,
         [](int m, const std::string& k) { return increment(m, 1, k, "01000000"); }, ok("65000000"),
         "01 94"},
        {"decrement", c.decrement,
         [](int m, const std::string& k) { return decrement(m, 1, k, "01000000"); }, ok("63000000"),
         "01 94"},
    };
    for (const Operation& operation : operations) {
        // The letter is looked up in the row's strings, while mode and key go into the frame. Both
        // tuples need identical element types, or the type of the braced list cannot be deduced.
        for (const auto& [letter, mode, key] :
             {std::tuple{'A', kIdleKeyA, kKeyA}, std::tuple{'B', kIdleKeyB, kKeyB}}) {
            // A fresh card each time: after the write of zeros block 4 is no longer a value block,
            // and the increment that follows would give 01 8A instead of its own result.
            load(s50WithSector1(c.access));
            // An empty string contains neither letter, so it means refused for both keys.
            const bool allowed = std::string(operation.keys).find(letter) != std::string::npos;
            EXPECT_EQ(send(operation.command(mode, key)),
                      allowed ? operation.done : compact(operation.refused))
                << operation.name << " with key " << letter;
        }
    }
}

// Test names take only letters, digits and underscores and must not repeat, so the code column has
// to stay unique.
INSTANTIATE_TEST_SUITE_P(Mifare, DataBlockAccess, ::testing::ValuesIn(kDataAccess),
                         [](const auto& info) { return "Code" + std::string(info.param.code); });

// ---- Sector trailer: the eight codes ------------------------------------------------------

struct TrailerParts {
    // The rows below rely on this order: {true, false, true} opens both keys and keeps the access
    // bytes, and an empty {} is all false, a refused write.
    bool keyA;
    bool access;  // access bytes and the general-purpose byte
    bool keyB;
};

// Where readWithB is 01 84, in codes 000, 001 and 010, writeWithB is empty as well, since a key B
// that can be read out gives no rights.
struct TrailerAccess {
    const char* code;
    const char* access;     // access bytes with general-purpose byte 69; data blocks at 000
    const char* readWithA;  // the trailer as key A reads it
    // As key B reads it. Where key B may be read it still authenticates, and the card then
    // refuses the read: failure 01 84.
    const char* readWithB;
    // A write with at least one part open is answered with success, and the closed parts keep
    // their old content without any error. With no part open the reply is 01 94.
    TrailerParts writeWithA;
    TrailerParts writeWithB;
};

void PrintTo(const TrailerAccess& c, std::ostream* out) {
    *out << c.code;
}

// Key A always reads as zeros; key B where it may not be read.
const std::vector<TrailerAccess> kTrailerAccess = {
    {"000", "FF 0F 00 69", "000000000000 FF0F0069 222222222222", "01 84", {true, false, true}, {}},
    {"001", "FF 07 80 69", "000000000000 FF078069 222222222222", "01 84", {true, true, true}, {}},
    {"010", "7F 0F 08 69", "000000000000 7F0F0869 222222222222", "01 84", {}, {}},
    {"011",
     "7F 07 88 69",
     "000000000000 7F078869 000000000000",
     "000000000000 7F078869 000000000000",
     {},
     {true, true, true}},
    {"100",
     "F7 8F 00 69",
     "000000000000 F78F0069 000000000000",
     "000000000000 F78F0069 000000000000",
     {},
     {true, false, true}},
    {"101",
     "F7 87 80 69",
     "000000000000 F7878069 000000000000",
     "000000000000 F7878069 000000000000",
     {},
     {false, true, false}},
    {"110",
     "77 8F 08 69",
     "000000000000 778F0869 000000000000",
     "000000000000 778F0869 000000000000",
     {},
     {}},
    {"111",
     "77 87 88 69",
     "000000000000 77878869 000000000000",
     "000000000000 77878869 000000000000",
     {},
     {}},
};

class TrailerAccessTest : public MifareSession,
                          public ::testing::WithParamInterface<TrailerAccess> {};

// Block 7 is the trailer of sector 1. Key A may read it under all eight codes, so that reply
// carries data in every row; key B gets data in only five of them.
TEST_P(TrailerAccessTest, ReadsBackWhatEachKeyMayRead) {
    const TrailerAccess& c = GetParam();
    load(s50WithSector1(c.access));
    EXPECT_EQ(send(readBlocks(kIdleKeyA, 7, 1, kKeyA)), ok(c.readWithA));
    // Four digits can only be a bare failure such as 0184. A trailer has 32 and still needs the
    // status and UID in front.
    const std::string withB = compact(c.readWithB);
    EXPECT_EQ(send(readBlocks(kIdleKeyB, 7, 1, kKeyB)), withB.size() == 4 ? withB : ok(withB));
}

// Writes a whole new trailer, then finds out part by part what changed. For code 101 with key B
// the write succeeds, the new key A gives 01 8C, the old one reads a trailer with 42 in it, and
// the new key B gives 01 8C: just the access part was taken.
TEST_P(TrailerAccessTest, WritesOnlyThePartsTheKeyMayWrite) {
    const TrailerAccess& c = GetParam();
    const std::string newKeyA = "333333333333";
    const std::string newKeyB = "444444444444";
    // The first six digits are the three access bytes without the general-purpose byte. Writing
    // them back unchanged keeps the access code in force, so the reads below still follow this
    // row; 42 in place of 69 shows whether the part was written.
    const std::string access = compact(c.access).substr(0, 6);
    // The table has no column for this: a key B whose read is refused with 01 84 is one that key A
    // can read.
    const bool keyBReadable = compact(c.readWithB) == "0184";
    for (const auto& [letter, mode, key, parts] :
         {std::tuple{'A', kIdleKeyA, kKeyA, c.writeWithA},
          std::tuple{'B', kIdleKeyB, kKeyB, c.writeWithB}}) {
        SCOPED_TRACE(std::string("written with key ") + letter);
        // The round with key A may have replaced the keys, so key B needs a card in its first
        // state.
        load(s50WithSector1(c.access));
        const std::string reply =
            send(writeBlocks(mode, 7, key, newKeyA + access + "42" + newKeyB));
        // Such a key B authenticates but may do nothing, so the reply is 94 and not 8C. With
        // nothing written, the checks below do not apply.
        if (letter == 'B' && keyBReadable) {
            EXPECT_EQ(reply, "0194");
            continue;
        }
        EXPECT_EQ(reply, parts.keyA || parts.access || parts.keyB ? ok() : compact("01 94"));

        // Data blocks are at 000 here, open to key A whenever it authenticates. The reply
        // therefore depends on the key alone: the value if the new key A was stored, 01 8C if not.
        EXPECT_EQ(send(readBlocks(kIdleKeyA, 4, 1, newKeyA)),
                  parts.keyA ? ok(kValue100) : compact("01 8C"));
        // The trailer has to be read with the key A now in force, or the read would fail on
        // authentication and say nothing about the other parts.
        const std::string keyANow = parts.keyA ? newKeyA : kKeyA;
        const std::string trailer = send(readBlocks(kIdleKeyA, 7, 1, keyANow));
        // Status, UID, then the trailer: the general-purpose byte is its tenth byte.
        EXPECT_EQ(trailer.substr(2 + 8 + 18, 2), parts.access ? "42" : "69") << trailer;
        // Six bytes of key A, three of access and one for general purpose make 20 digits; the last
        // twelve are key B itself.
        if (keyBReadable) {
            EXPECT_EQ(trailer.substr(2 + 8 + 20), parts.keyB ? newKeyB : kKeyB);
        } else {
            // A hidden key B reads as zeros whether it changed or not, so it is tried out as a key
            // instead.
            EXPECT_EQ(send(readBlocks(kIdleKeyB, 4, 1, newKeyB)),
                      parts.keyB ? ok(kValue100) : compact("01 8C"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Mifare, TrailerAccessTest, ::testing::ValuesIn(kTrailerAccess),
                         [](const auto& info) { return "Code" + std::string(info.param.code); });

// ---- Scenes: a field and the replies to a run of commands ---------------------------------

using FieldScene = Scene<std::string>;
using MifareScenes = SceneTest<MifareSession, std::string>;

// The body for all four scene tables below. The steps of a scene share one field, so a halt, a
// failed command or a written block shows in the replies after it.
TEST_P(MifareScenes, AnswerAsTheCardWould) {
    play();
}

const auto sceneNameOf = sceneName<std::string>;

// The same UID as kUid, only spaced, so ok() fits the replies of this card and of the S70.
const std::string kOneS50 = R"({"cards": [{"family": "mifare-s50", "uid": "11 22 33 44"}]})";
const std::string kOneS70 = R"({"cards": [{"family": "mifare-s70", "uid": "11 22 33 44"}]})";

// Failure replies are 01 and a reason byte and carry no UID, even when a card was found. This one
// also comes for a card that is present but halted.
const std::string kNoCard = "01 83";
// Comes for a wrong key and also for a sector whose access bytes contradict each other, where even
// the right key fails.
const std::string kAuthentication = "01 8C";
const std::string kBadFormat = "01 85";
const std::string kNoSuchBlock = "01 93";
// Refuses a write or a value change after the key was accepted; a refused read gives 01 84
// instead.
const std::string kLocked = "01 94";
// The block is not in the value format, so there is nothing to add to. kOverflow means a valid
// value whose result would not fit into 32 signed bits.
const std::string kNotAValue = "01 8A";
const std::string kOverflow = "01 10";

// The two patterns share no byte, so a reply with the blocks swapped or repeated cannot pass.
const std::string kData1 = "0102030405060708090A0B0C0D0E0F10";
const std::string kData2 = "A1A2A3A4A5A6A7A8A9AAABACADAEAFB0";

// Values are signed 32-bit little-endian numbers. 00 88 00 00 is 0x8800; adding 0x2000 gives
// 0xA800, and taking away 0xA000 leaves 0x0800. Amounts are signed too: 5 - 7 is -2, and adding
// FFFFFFFF, that is -1, gives -3, so even an increment can underflow. The value sits in the first
// block of a sector, except in sector 0, where it is block 1. Sector 39 of the S70 starts at 128 +
// 7 * 16 = 240, hence the address byte F0.
const std::vector<FieldScene> kValueScenes = {
    {"InitialisedInTheValueFormat",
     kOneS50,
     {{initialiseValue(kIdleKeyA, 1, kFreshKey, "00 88 00 00"), ok()},
      {readBlocks(kIdleKeyA, 4, 1, kFreshKey), ok("00880000 FF77FFFF 00880000 04FB04FB")}}},
    {"SectorZeroKeepsItsValueInBlockOne",
     kOneS50,
     {{initialiseValue(kIdleKeyA, 0, kFreshKey, "05000000"), ok()},
      {readBlocks(kIdleKeyA, 1, 1, kFreshKey), ok("05000000 FAFFFFFF 05000000 01FE01FE")}}},
    {"IncrementAndDecrementAnswerTheStoredValue",
     kOneS50,
     {{initialiseValue(kIdleKeyA, 1, kFreshKey, "00 88 00 00"), ok()},
      {increment(kIdleKeyA, 1, kFreshKey, "00 20 00 00"), ok("00A80000")},
      {decrement(kIdleKeyA, 1, kFreshKey, "00 A0 00 00"), ok("00080000")},
      {readBlocks(kIdleKeyA, 4, 1, kFreshKey), ok("00080000 FFF7FFFF 00080000 04FB04FB")}}},
    {"ValuesAreSignedAndGoBelowZero",
     kOneS50,
     {{initialiseValue(kIdleKeyA, 1, kFreshKey, "05000000"), ok()},
      {decrement(kIdleKeyA, 1, kFreshKey, "07000000"), ok("FEFFFFFF")},
      {increment(kIdleKeyA, 1, kFreshKey, "FFFFFFFF"), ok("FDFFFFFF")}}},
    {"ChangesKeepTheAddressByte",
     R"({"cards": [{"family": "mifare-s50", "uid": "11223344",
         "blocks": {"4": "0A000000 F5FFFFFF 0A000000 99669966"}}]})",
     {{increment(kIdleKeyA, 1, kFreshKey, "01000000"), ok("0B000000")},
      {readBlocks(kIdleKeyA, 4, 1, kFreshKey), ok("0B000000 F4FFFFFF 0B000000 99669966")}}},
    {"ZerosAreNotAValueBlock",
     kOneS50,
     {{increment(kIdleKeyA, 1, kFreshKey, "01000000"), kNotAValue},
      {decrement(kIdleKeyA, 1, kFreshKey, "01000000"), kNotAValue},
      {readBlocks(kIdleKeyA, 4, 1, kFreshKey), ok(kZeros)}}},
    {"BrokenInverseIsNotAValueBlock",
     R"({"cards": [{"family": "mifare-s50", "uid": "11223344",
         "blocks": {"4": "0A000000 F5FFFFFE 0A000000 04FB04FB"}}]})",
     {{increment(kIdleKeyA, 1, kFreshKey, "01000000"), kNotAValue}}},
    {"BrokenAddressCopiesAreNotAValueBlock",
     R"({"cards": [{"family": "mifare-s50", "uid": "11223344",
         "blocks": {"4": "0A000000 F5FFFFFF 0A000000 04FB05FB"}}]})",
     {{decrement(kIdleKeyA, 1, kFreshKey, "01000000"), kNotAValue}}},
    {"OverflowIsRefusedAndLeavesTheBlock",
     R"({"cards": [{"family": "mifare-s50", "uid": "11223344", "values": {"4": 2147483647}}]})",
     {{increment(kIdleKeyA, 1, kFreshKey, "01000000"), kOverflow},
      {readBlocks(kIdleKeyA, 4, 1, kFreshKey), ok("FFFFFF7F 00000080 FFFFFF7F 04FB04FB")},
      {increment(kIdleKeyA, 1, kFreshKey, "00000000"), ok("FFFFFF7F")}}},
    {"UnderflowIsRefusedAndLeavesTheBlock",
     R"({"cards": [{"family": "mifare-s50", "uid": "11223344", "values": {"4": -2147483648}}]})",
     {{decrement(kIdleKeyA, 1, kFreshKey, "01000000"), kOverflow},
      {increment(kIdleKeyA, 1, kFreshKey, "FFFFFFFF"), kOverflow},
      {readBlocks(kIdleKeyA, 4, 1, kFreshKey), ok("00000080 FFFFFF7F 00000080 04FB04FB")}}},
    {"LargeSectorsKeepTheirValueInTheirFirstBlock",
     kOneS70,
     {{initialiseValue(kIdleKeyA, 32, kFreshKey, "01000000"), ok()},
      {readBlocks(kIdleKeyA, 128, 1, kFreshKey), ok("01000000 FEFFFFFF 01000000 807F807F")},
      {initialiseValue(kIdleKeyA, 39, kFreshKey, "02000000"), ok()},
      {increment(kIdleKeyA, 39, kFreshKey, "01000000"), ok("03000000")},
      {readBlocks(kIdleKeyA, 240, 1, kFreshKey), ok("03000000 FCFFFFFF 03000000 F00FF00F")}}},
    {"SectorBeyondTheCard",
     kOneS50,
     {{initialiseValue(kIdleKeyA, 16, kFreshKey, "01000000"), kNoSuchBlock},
      {increment(kIdleKeyA, 16, kFreshKey, "01000000"), kNoSuchBlock}}},
    {"SectorBeyondTheLargeCard",
     kOneS70,
     {{decrement(kIdleKeyA, 40, kFreshKey, "01000000"), kNoSuchBlock}}},
};

// The tables all run under the suite MifareScenes, so the prefix has to differ between the
// instantiations.
INSTANTIATE_TEST_SUITE_P(Values, MifareScenes, ::testing::ValuesIn(kValueScenes), sceneNameOf);

// A read over several sectors gives no data if one refuses the key, whereas a write keeps the
// blocks stored before the refusal. A range that runs off the card is refused before anything is
// written. In sector 32 the bytes DD 25 A2 give group 1 the code 111 and groups 0 and 2 the code
// 000, so 133 to 137 are closed while 132 and 138 are open. FF 07 81 blocks a sector because its
// last digit sets C2 of the first group, while the inverted copy in FF still says 0.
const std::vector<FieldScene> kMemoryScenes = {
    {"FreshCard",
     kOneS50,
     {{readBlocks(kIdleKeyA, 0, 4, kFreshKey), ok("11223344 44 08 0400 6263646566676869" + kZeros +
                                                  kZeros + "000000000000 FF078069 FFFFFFFFFFFF")}}},
    {"FreshLargeCardBlockZeroAndLargeTrailer",
     kOneS70,
     {{readBlocks(kIdleKeyA, 0, 1, kFreshKey), ok("11223344 44 18 0200 6263646566676869")},
      {readBlocks(kIdleKeyA, 252, 4, kFreshKey),
       ok(kZeros + kZeros + kZeros + "000000000000 FF078069 FFFFFFFFFFFF")}}},
    {"BlockZeroIsReadOnly",
     kOneS50,
     {{writeBlocks(kIdleKeyA, 0, kFreshKey, kData1), kLocked},
      {readBlocks(kIdleKeyA, 0, 1, kFreshKey), ok("11223344 44 08 0400 6263646566676869")}}},
    {"WriteIsReadBack",
     kOneS50,
     {{writeBlocks(kIdleKeyA, 0x10, kFreshKey, kData1 + kData2), ok()},
      {readBlocks(kIdleKeyA, 0x10, 2, kFreshKey), ok(kData1 + kData2)},
      {readBlocks(kAllKeyA, 0x11, 1, kFreshKey), ok(kData2)}}},
    {"ReadAcrossSectorsAuthenticatesEach",
     R"({"cards": [{"family": "mifare-s50", "uid": "11223344",
         "sectors": {"2": {"key_a": "4D3A99C351DD"}}, "blocks": {"6": ")" +
         kData1 + R"("}}]})",
     {{readBlocks(kIdleKeyA, 5, 2, kFreshKey), ok(kZeros + kData1)},
      {readBlocks(kIdleKeyA, 6, 3, kFreshKey), kAuthentication},
      {readBlocks(kIdleKeyA, 8, 1, "4D3A99C351DD"), ok(kZeros)}}},
    // The blocks before the sector that refuses stay written, as on the card.
    {"WriteAcrossSectorsStopsAtTheSectorThatRefuses",
     R"({"cards": [{"family": "mifare-s50", "uid": "11223344",
         "sectors": {"2": {"key_a": "4D3A99C351DD"}}}]})",
     {{writeBlocks(kIdleKeyA, 6, kFreshKey, kData1 + "FFFFFFFFFFFF FF078069 FFFFFFFFFFFF" + kData2),
       kAuthentication},
      {readBlocks(kIdleKeyA, 6, 1, kFreshKey), ok(kData1)},
      {readBlocks(kIdleKeyA, 8, 1, "4D3A99C351DD"), ok(kZeros)}}},
    {"BlocksBeyondTheCard",
     kOneS50,
     {{readBlocks(kIdleKeyA, 0x40, 1, kFreshKey), kNoSuchBlock},
      {readBlocks(kIdleKeyA, 0x3F, 2, kFreshKey), kNoSuchBlock},
      {writeBlocks(kIdleKeyA, 0x3F, kFreshKey, kData1 + kData2), kNoSuchBlock},
      {readBlocks(kIdleKeyA, 0x3F, 1, kFreshKey), ok("000000000000 FF078069 FFFFFFFFFFFF")}}},
    {"LastBlocksOfTheLargeCard",
     kOneS70,
     {{readBlocks(kIdleKeyA, 0xFF, 1, kFreshKey), ok("000000000000 FF078069 FFFFFFFFFFFF")},
      {readBlocks(kIdleKeyA, 0xFF, 2, kFreshKey), kNoSuchBlock}}},
    // Sector 32 has blocks 128 to 143: groups of blocks 128-132, 133-137, 138-142.
    {"LargeSectorsShareAGroupFiveByFive",
     R"({"cards": [{"family": "mifare-s70", "uid": "11223344",
         "sectors": {"32": {"access": "DD 25 A2 69"}}}]})",
     {{readBlocks(kIdleKeyA, 132, 1, kFreshKey), ok(kZeros)},
      {readBlocks(kIdleKeyA, 133, 1, kFreshKey), "01 84"},
      {readBlocks(kIdleKeyA, 137, 1, kFreshKey), "01 84"},
      {readBlocks(kIdleKeyA, 138, 1, kFreshKey), ok(kZeros)}}},
    {"WrongKey",
     kOneS50,
     {{readBlocks(kIdleKeyA, 4, 1, "A0A1A2A3A4A5"), kAuthentication},
      {writeBlocks(kIdleKeyA, 4, "A0A1A2A3A4A5", kData1), kAuthentication},
      {increment(kIdleKeyA, 1, "A0A1A2A3A4A5", "01000000"), kAuthentication},
      {readBlocks(kIdleKeyA, 4, 1, kFreshKey), ok(kZeros)}}},
    // The transport access bytes let key B be read: it authenticates, a wrong one does not,
    // and the card refuses every access after it, while the dialogue lasts.
    {"FreshKeyBAuthenticatesButReachesNothing",
     kOneS50,
     {{readBlocks(kIdleKeyB, 4, 1, kFreshKey), "01 84"},
      {writeBlocks(kIdleKeyB, 4, kFreshKey, kData1), "01 94"},
      {increment(kIdleKeyB, 1, kFreshKey, "01000000"), "01 94"},
      {readBlocks(kIdleKeyB, 4, 1, "A0A1A2A3A4A5"), kAuthentication},
      {readBlocks(kIdleKeyA, 4, 1, kFreshKey), ok(kZeros)}}},
    {"TrailerWithBadCopiesBlocksTheSectorForGood",
     kOneS50,
     {{writeBlocks(kIdleKeyA, 7, kFreshKey, "FFFFFFFFFFFF FF078169 FFFFFFFFFFFF"), ok()},
      {readBlocks(kIdleKeyA, 4, 1, kFreshKey), kAuthentication},
      {readBlocks(kAllKeyA, 7, 1, kFreshKey), kAuthentication},
      {writeBlocks(kIdleKeyA, 7, kFreshKey, "FFFFFFFFFFFF FF078069 FFFFFFFFFFFF"), kAuthentication},
      {readBlocks(kIdleKeyA, 8, 1, kFreshKey), ok(kZeros)}}},
    {"BlockedSectorInTheDescription",
     R"({"cards": [{"family": "mifare-s50", "uid": "11223344",
         "sectors": {"3": {"access": "FF 07 80 69"}, "2": {"access": "00 00 00 69"}}}]})",
     {{readBlocks(kIdleKeyA, 8, 1, kFreshKey), kAuthentication},
      {readBlocks(kIdleKeyA, 12, 1, kFreshKey), ok(kZeros)}}},
};

INSTANTIATE_TEST_SUITE_P(Memory, MifareScenes, ::testing::ValuesIn(kMemoryScenes), sceneNameOf);

// 26 reaches only cards that are not halted, 52 reaches halted ones too. A last byte of 01 halts
// the card once its number is read.
const std::string kReadCard = "25 26 00";
const std::string kReadCardAll = "25 52 00";
const std::string kReadCardThenHalt = "25 26 01";

// 06 halts the card that the last command left in dialogue; after a failed command or a halt there
// is none, and the reply is 01 83. In a card number reply the byte before the UID is 01 while
// several cards answer and 00 for one. Of the two cards 11223344 is chosen, though listed second.
// Once halted it leaves 12223344 to answer alone, until 52 wakes it and the byte is 01 again.
const std::vector<FieldScene> kStateScenes = {
    {"HaltedCardAnswersOnlyAll",
     kOneS50,
     {{readBlocks(kIdleKeyA, 4, 1, kFreshKey), ok(kZeros)},
      {"06", "00"},
      {readBlocks(kIdleKeyA, 4, 1, kFreshKey), kNoCard},
      {kReadCard, kNoCard},
      {readBlocks(kAllKeyA, 4, 1, kFreshKey), ok(kZeros)}}},
    {"IdleReadsRepeat",
     kOneS50,
     {{readBlocks(kIdleKeyA, 4, 1, kFreshKey), ok(kZeros)},
      {readBlocks(kIdleKeyA, 4, 1, kFreshKey), ok(kZeros)},
      {kReadCard, "00 | 00 11223344"},
      {kReadCard, "00 | 00 11223344"}}},
    {"ReadCardNumberWithHalt",
     kOneS50,
     {{kReadCardThenHalt, "00 | 00 11223344"},
      {kReadCard, kNoCard},
      {"06", kNoCard},
      {kReadCardAll, "00 | 00 11223344"}}},
    {"HaltAfterAFailedCommandFindsNoCard",
     kOneS50,
     {{readBlocks(kIdleKeyA, 4, 1, "A0A1A2A3A4A5"), kAuthentication},
      {"06", kNoCard},
      {readBlocks(kIdleKeyA, 4, 1, kFreshKey), ok(kZeros)},
      {"06", "00"}}},
    // Block 4 of 11 22 33 44 holds 11.., of 12 22 33 44 holds 12..
    {"SeveralCardsTheSameIsChosenEveryTime",
     R"({"cards": [
         {"family": "mifare-s50", "uid": "12 22 33 44", "blocks": {"4": "12121212121212121212121212121212"}},
         {"family": "mifare-s70", "uid": "11 22 33 44", "blocks": {"4": "11111111111111111111111111111111"}}]})",
     {{kReadCard, "00 | 01 11223344"},
      {kReadCard, "00 | 01 11223344"},
      {readBlocks(kIdleKeyA, 4, 1, kFreshKey), ok("11111111111111111111111111111111")},
      {readBlocks(kAllKeyA, 4, 1, kFreshKey), ok("11111111111111111111111111111111")},
      {"06", "00"},
      {kReadCard, "00 | 00 12223344"},
      {readBlocks(kIdleKeyA, 4, 1, kFreshKey), "00 12223344 12121212121212121212121212121212"},
      {kReadCardAll, "00 | 01 11223344"}}},
};

INSTANTIATE_TEST_SUITE_P(States, MifareScenes, ::testing::ValuesIn(kStateScenes), sceneNameOf);

// After the command byte come mode, block count and block for 20 and 21, or mode and sector for 22
// to 24, then six key bytes and the data. Counts 0 and 5 lie just outside the range, as FreshCard
// reads four blocks. The data must fit exactly: 21 with count 2 needs 32 bytes and gets 16.
const std::vector<FieldScene> kParameterScenes = {
    {"BlockCountZero", kOneS50, {{"20 00 00 04" + kFreshKey, kBadFormat}}},
    {"BlockCountFive", kOneS50, {{"20 00 05 04" + kFreshKey, kBadFormat}}},
    {"ReadWithoutKey", kOneS50, {{"20 00 01 04 FFFFFF", kBadFormat}}},
    {"ReadWithExtraByte", kOneS50, {{"20 00 01 04" + kFreshKey + "00", kBadFormat}}},
    {"WriteDataShort", kOneS50, {{"21 00 02 04" + kFreshKey + kData1, kBadFormat}}},
    {"WriteDataLong", kOneS50, {{"21 00 01 04" + kFreshKey + kData1 + "00", kBadFormat}}},
    {"ValueMissing", kOneS50, {{"22 00 01" + kFreshKey, kBadFormat}}},
    {"ValueOfFiveBytes", kOneS50, {{"24 00 01" + kFreshKey + "0100000000", kBadFormat}}},
    {"ModeWithUnknownBits", kOneS50, {{"23 08 01" + kFreshKey + "01000000", kBadFormat}}},
    // The frame is checked before the card is looked for.
    {"BadFormatWithoutCard", "{}", {{"20 00 00 04" + kFreshKey, kBadFormat}}},
    {"NoCardWithoutCard", "{}", {{readBlocks(kIdleKeyA, 4, 1, kFreshKey), kNoCard}}},
};

INSTANTIATE_TEST_SUITE_P(Parameters, MifareScenes, ::testing::ValuesIn(kParameterScenes),
                         sceneNameOf);

}  // namespace
}  // namespace rfid::testing
