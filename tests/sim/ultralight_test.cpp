// Simulated Ultralight and NTAG cards as their datasheets have them, through whole frames into
// the simulated reader library: the wrap-around read, read-only UID pages, lock and OTP bits
// that can only be set, block-locking bits, the NTAG's dynamic lock bytes and configuration
// pages, pages past the end, halt and wake-up, a field shared with a Mifare card, and copies
// lying beside their originals.

#include <string>
#include <vector>

#include "mifare_session.h"
#include "scene.h"

namespace rfid::testing {
namespace {

// UID 04 11 22 33 44 55 66: page 0 ends with BCC0 = 88^04^11^22 = BF, page 2 starts with
// BCC1 = 33^44^55^66 = 44 and the factory's internal byte 48.
const std::string kUid = "04112233445566";
const std::string kPage0 = "041122BF";
const std::string kPage1 = "33445566";
const std::string kZeros = "00000000";

std::string ultralight(const std::string& more = "") {
    return R"({"family": "ultralight", "uid": "04 11 22 33 44 55 66")" + more + "}";
}

std::string field(const std::string& card) {
    return R"({"cards": [)" + card + "]}";
}

std::string page2(const std::string& lock) {
    return "4448" + lock;
}

std::string read(int page, int mode = 0) {
    return "E0" + byteText(mode) + byteText(page);
}

std::string write(int page, const std::string& data, int mode = 0) {
    return "E1" + byteText(mode) + "01" + byteText(page) + data;
}

std::string ok(const std::string& data = "") {
    return "00 | " + data + " | " + kUid;
}

const char* const kNoCard = "01 83";
const char* const kBadFormat = "01 85";
const char* const kUnsupported = "01 90";
const char* const kNoSuchPage = "01 93";
const char* const kLocked = "01 94";

using FieldScene = Scene<std::string>;

const std::vector<FieldScene> kScenes = {
    {"SerialNumber", field(ultralight()), {{"E3 00", "00 | " + kUid}}},
    {"ReadOfPage0ShowsTheUidPagesAndTheirCheckBytes",
     field(ultralight()),
     {{read(0), ok(kPage0 + kPage1 + page2("0000") + kZeros)}}},
    {"ReadWrapsAfterPage15ToPage0",
     field(ultralight(R"(, "pages": {"14": "0E0E0E0E", "15": "0F0F0F0F"})")),
     {{read(14), ok("0E0E0E0E 0F0F0F0F" + kPage0 + kPage1)},
      {read(15), ok("0F0F0F0F" + kPage0 + kPage1 + page2("0000"))}}},
    {"WriteIsReadBack",
     field(ultralight()),
     {{write(4, "DEADBEEF"), ok()},
      {read(4), ok("DEADBEEF" + kZeros + kZeros + kZeros)},
      {write(15, "01020304", 1), ok()},
      {read(15), ok("01020304" + kPage0 + kPage1 + page2("0000"))}}},
    {"PagesZeroAndOneAreReadOnly",
     field(ultralight()),
     {{write(0, "FFFFFFFF"), kLocked},
      {write(1, "FFFFFFFF"), kLocked},
      {read(0), ok(kPage0 + kPage1 + page2("0000") + kZeros)}}},
    {"PagePastTheEndIsRefused",
     field(ultralight()),
     {{read(16), kNoSuchPage}, {write(16, "FFFFFFFF"), kNoSuchPage}, {read(255), kNoSuchPage}}},
    {"OtpBitsCanOnlyBeSet",
     field(ultralight()),
     {{write(3, "0F000001"), ok()},
      {write(3, "F0000000"), ok()},
      {write(3, "00000000"), ok()},
      {read(3), ok("FF000001" + kZeros + kZeros + kZeros)}}},
    // Only the lock bytes of page 2 take a write; its check byte and internal byte stay.
    {"LockBitsCanOnlyBeSetAndLockTheirPage",
     field(ultralight(R"(, "pages": {"4": "11111111", "8": "88888888"})")),
     {{write(2, "FFFF1000"), ok()},
      {write(2, "00000001"), ok()},
      {write(2, "00000000"), ok()},
      {read(2), ok(page2("1001") + kZeros + "11111111" + kZeros)},
      {write(4, "22222222"), kLocked},
      {write(8, "22222222"), kLocked},
      {write(5, "55555555"), ok()},
      {read(4), ok("11111111 55555555" + kZeros + kZeros)},
      {read(8), ok("88888888" + kZeros + kZeros + kZeros)}}},
    {"LockedOtpPageIsRefusedAndUnchanged",
     field(ultralight(R"(, "lock": "08 00", "pages": {"3": "E1100600"})")),
     {{write(3, "FFFFFFFF"), kLocked}, {read(3), ok("E1100600" + kZeros + kZeros + kZeros)}}},
    // Block-locking bit 1 freezes the lock bits of pages 4-9, bit 0 the OTP lock bit; the lock
    // bits of pages 10-15 can still be set.
    {"BlockLockingBitsFreezeTheLockBitsTheyCover",
     field(ultralight(R"(, "lock": "03 00")")),
     {{write(2, "0000F803"), ok()},
      {write(2, "00000004"), ok()},
      {read(2), ok(page2("0304") + kZeros + kZeros + kZeros)},
      {write(4, "44444444"), ok()},
      {write(3, "00000001"), ok()},
      {write(10, "AAAAAAAA"), kLocked}}},
    {"RefusalEndsTheDialogue",
     field(ultralight()),
     {{write(0, "FFFFFFFF"), kLocked}, {"06", kNoCard}, {"E3 00", "00 | " + kUid}}},
    {"HaltedCardAnswersOnlyAWakeUp",
     field(ultralight()),
     {{"E3 00", "00 | " + kUid},
      {"06", "00"},
      {"E3 00", kNoCard},
      {read(4), kNoCard},
      {"E3 01", "00 | " + kUid},
      {read(4, 1), ok(kZeros + kZeros + kZeros + kZeros)}}},
    {"FormatsTheReaderRefuses",
     field(ultralight()),
     {{"E3 02", kBadFormat},
      {"E3", kBadFormat},
      {"E3 00 00", kBadFormat},
      {"E0 00", kBadFormat},
      {"E0 80 04", kBadFormat},
      // The write's second byte is always 01.
      {"E1 00 02 04 11111111", kBadFormat},
      {"E1 00 01 04 111111", kBadFormat},
      {read(4), ok(kZeros + kZeros + kZeros + kZeros)}}},
    // The larger cards of the kind: the read wraps after their last page; the dynamic lock
    // page (byte 3 BD) and the configuration pages close the memory, PWD and PACK read as 00.
    {"LargerCardNumbersPagesPast15",
     field(ultralight(R"(, "page_count": 45, "pages": {"39": "27272727"})")),
     {{write(38, "26262626"), ok()},
      {read(38), ok("26262626 27272727 000000BD 040000FF")},
      {read(42), ok("00050000" + kZeros + kZeros + kPage0)},
      {read(44), ok(kZeros + kPage0 + kPage1 + page2("0000"))},
      {read(45), kNoSuchPage}}},
    // NTAG213 page 28h: byte 0 bit n locks pages 16+2n and 17+2n, byte 1 bits 0-3 pages 32-39;
    // bits are only ever set, RFUI bits and byte 3 stay as they are.
    {"Ntag213DynamicLockBitsLockTwoPagesEach",
     field(ultralight(R"(, "page_count": 45)")),
     {{write(0x28, "03000000"), ok()},
      {write(16, "11111111"), kLocked},
      {write(19, "11111111"), kLocked},
      {write(20, "11111111"), ok()},
      {write(0x28, "00080000"), ok()},
      {write(39, "11111111"), kLocked},
      {write(37, "11111111"), ok()},
      {write(0x28, "00F0C000"), ok()},
      {read(0x28), ok("030800BD 040000FF 00050000" + kZeros)}}},
    // Byte 2 bit n freezes lock bits 2n and 2n+1 as they are.
    {"Ntag213BlockLockingBitsFreezeTheirLockBits",
     field(ultralight(R"(, "page_count": 45)")),
     {{write(0x28, "00000100"), ok()},
      {write(0x28, "0F000000"), ok()},
      {read(0x28), ok("0C0001BD 040000FF 00050000" + kZeros)},
      {write(16, "11111111"), ok()},
      {write(20, "11111111"), kLocked}}},
    {"Ntag215LocksSixteenPagesABit",
     field(ultralight(R"(, "page_count": 135)")),
     {{write(0x82, "01FF0100"), ok()},
      {write(31, "11111111"), kLocked},
      {write(32, "11111111"), ok()},
      // Block-locking bit 0 froze lock bit 1 (pages 32-47) unset.
      {write(0x82, "02000000"), ok()},
      {write(32, "11111111"), ok()},
      {write(0x82, "80000000"), ok()},
      {write(129, "11111111"), kLocked},
      {read(0x82), ok("810001BD 040000FF 00050000" + kZeros)}}},
    {"Ntag216LastGroupEndsWithTheUserMemory",
     field(ultralight(R"(, "page_count": 231)")),
     {{write(0xE2, "00200000"), ok()},
      {write(225, "11111111"), kLocked},
      {write(224, "11111111"), kLocked},
      {write(223, "11111111"), ok()},
      {read(0xE2), ok("002000BD 040000FF 00050000" + kZeros)}}},
    // PWD and PACK take writes and read as zeros. No reader command gives the password, so the
    // pages from AUTH0 on refuse writes, and reads too with PROT; CFGLCK freezes CFG0 and CFG1.
    {"NtagConfigurationAsTheDatasheetHasIt",
     field(ultralight(R"(, "page_count": 45)")),
     {{write(43, "12345678"), ok()},
      {write(44, "ABCD0000"), ok()},
      {read(42), ok("00050000" + kZeros + kZeros + kPage0)},
      {write(42, "80050000"), ok()},
      {write(41, "04000010"), ok()},
      {write(15, "11111111"), ok()},
      {write(16, "11111111"), kLocked},
      {read(12), ok(kZeros + kZeros + kZeros + "11111111")},
      {read(16), "01 84"},
      {read(0x28), "01 84"}}},
    {"NtagCfgLckFreezesTheConfigurationButNotThePassword",
     field(ultralight(R"(, "page_count": 45)")),
     {{write(42, "40050000"), ok()},
      {write(41, "04000000"), kLocked},
      {write(42, "00050000"), kLocked},
      {write(43, "11111111"), ok()},
      {read(41), ok("040000FF 40050000" + kZeros + kZeros)}}},
    // The reader looks for a card that speaks the command's set; each command finds its own
    // card, while the several-cards indication still counts both.
    {"MifareAndUltralightShareTheField",
     field(ultralight() + R"(, {"family": "mifare-s50", "uid": "FF 22 33 44"})"),
     {{"E3 00", "00 | " + kUid},
      {"20 00 01 01 FFFFFFFFFFFF", "00 | FF223344 | " + std::string(32, '0')},
      {read(4), ok(kZeros + kZeros + kZeros + kZeros)},
      {"25 26 00", "00 | 01 FF223344"}}},
    {"UltralightCommandWithOnlyAMifareCard",
     field(R"({"family": "mifare-s50", "uid": "11 22 33 44"})"),
     {{"E3 00", kUnsupported}, {read(4), kUnsupported}, {"06", kNoCard}}},
    // A copy beside its original: the same UID sends the same bits, so no collision shows and
    // both cards are selected and answer together.
    {"CopyBesideItsOriginalAnswersAlikeAndTakesTheWriteToo",
     field(ultralight() + ", " + ultralight()),
     {{"25 26 00", "00 | 00" + kUid},
      {read(0), ok(kPage0 + kPage1 + page2("0000") + kZeros)},
      {write(4, "CAFEF00D"), ok()},
      {"06", "00"},
      {"E3 00", kNoCard},
      {read(4, 1), ok("CAFEF00D" + kZeros + kZeros + kZeros)}}},
    {"CopyThatDiffersFromItsOriginalGarblesTheRead",
     field(ultralight() + ", " + ultralight(R"(, "pages": {"5": "01020304"})")),
     {{read(0), ok(kPage0 + kPage1 + page2("0000") + kZeros)},
      {read(4), "01 84"},
      {"06", kNoCard}}},
    {"CopiesOfAMifareCardFailTheAuthentication",
     field(
         R"({"family": "mifare-s50", "uid": "11 22 33 44"}, {"family": "mifare-s50", "uid": "11 22 33 44"})"),
     {{"25 26 00", "00 | 00 11223344"}, {"20 00 01 01 FFFFFFFFFFFF", "01 8C"}, {"06", kNoCard}}},
    {"MifareCommandWithOnlyAnUltralight",
     field(ultralight()),
     {{"20 00 01 04 FFFFFFFFFFFF", kUnsupported}}},
};

class UltralightField : public MifareSession {};
using UltralightBehaviour = SceneTest<UltralightField, std::string>;

TEST_P(UltralightBehaviour, AsTheDatasheetHasIt) {
    play();
}

INSTANTIATE_TEST_SUITE_P(Sim, UltralightBehaviour, ::testing::ValuesIn(kScenes),
                         sceneName<std::string>);

}  // namespace
}  // namespace rfid::testing
