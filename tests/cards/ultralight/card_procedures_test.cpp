// The Ultralight dump and restore in the test's process, on the simulated reader: what the dump
// shows of lock bytes, OTP and NDEF, the exchanges it takes, how each ends, and that a restore
// puts the data pages of one card onto another.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cards/common/image_file.h"
#include "cards/ultralight/dump.h"
#include "cards/ultralight/image_shapes.h"
#include "cards/ultralight/restore.h"
#include "support/simulated_reader.h"

namespace rfid {
namespace {

using cards::ProcedureOutcome;

// An NDEF URI record "https://example.com/rfid" in pages 4-9, the capability container in
// page 3; pages 12-15 locked by lock byte 1, the lock bits of pages 10-15 frozen.
const std::string kNdefCard = R"({"cards": [{"family": "ultralight", "uid": "04 A3 5C 1E 7B 29 80",
    "lock": "04 F0", "pages": {"3": "E1 10 06 00", "4": "03 15 D1 01", "5": "11 55 04 65",
    "6": "78 61 6D 70", "7": "6C 65 2E 63", "8": "6F 6D 2F 72", "9": "66 69 64 FE",
    "12": "0C 0C 0C 0C"}}]})";
const std::string kFresh =
    R"({"cards": [{"family": "ultralight", "uid": "04 11 22 33 44 55 66"}]})";
// An NTAG213 with the NDEF message of kNdefCard: pages 4-7 locked by lock byte 0, pages 10-13
// (hex) by the dynamic lock bytes, whose first block-locking bit freezes them; AUTH0 at 2B,
// ACCESS 07, a password and its acknowledge that no read gives back.
const std::string kNtag213 = R"({"cards": [{"family": "ultralight", "uid": "04 11 22 33 44 55 77",
    "page_count": 45, "lock": "F0 00", "pages": {"3": "E1 10 12 00", "4": "03 15 D1 01",
    "5": "11 55 04 65", "6": "78 61 6D 70", "7": "6C 65 2E 63", "8": "6F 6D 2F 72",
    "9": "66 69 64 FE", "16": "10 10 10 10", "40": "03 00 01 BD", "41": "04 00 00 2B",
    "42": "07 05 00 00", "43": "12 34 56 78", "44": "AB CD 00 00"}}]})";
const std::string kFreshNtag213 =
    R"({"cards": [{"family": "ultralight", "uid": "04 11 22 33 44 55 66", "page_count": 45}]})";
const std::string kLarger =
    R"({"cards": [{"family": "ultralight", "page_count": 45, "pages": {"44": "2C 2C 2C 2C"}}]})";

bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class UltralightProcedures : public testing::SimulatedReaderTest {};

// The image of each card holds its whole memory, as the datasheets count its pages, and a page
// count names its card and no other.
TEST(UltralightImageShapes, EachCardsWholeMemory) {
    struct Case {
        const char* family;
        const char* label;
        int pages;
    };
    const Case cases[] = {
        {"ultralight", "Ultralight, 16 pages", 16},
        {"ntag213", "NTAG213, 45 pages", 45},
        {"ntag215", "NTAG215, 135 pages", 135},
        {"ntag216", "NTAG216, 231 pages", 231},
    };
    ASSERT_EQ(ultralight::imageShapes().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const cards::ImageShape& shape = ultralight::imageShapes()[i];
        EXPECT_EQ(shape.family, c.family);
        EXPECT_EQ(shape.label, c.label);
        EXPECT_EQ(shape.unit, "page") << c.family;
        EXPECT_EQ(shape.unitBytes, 4u) << c.family;
        EXPECT_EQ(shape.units, c.pages) << c.family;
        EXPECT_TRUE(shape.sectors.empty()) << c.family;
        EXPECT_EQ(ultralight::imageShapeOf(c.pages), shape) << c.family;
        EXPECT_EQ(ultralight::imageShapeOf(c.pages - 1), std::nullopt) << c.family;
        EXPECT_EQ(ultralight::imageShapeOf(c.pages + 1), std::nullopt) << c.family;
    }
}

TEST_F(UltralightProcedures, DumpShowsLocksOtpAndNdef) {
    ASSERT_EQ(control.loadField(kNdefCard), "");
    const ultralight::DumpResult result = ultralight::dumpCard(session, {});
    EXPECT_EQ(result.outcome, ProcedureOutcome::Complete);
    // Four reads of four pages, and the read past the end that tells the size.
    EXPECT_EQ(result.exchanges, 5);
    EXPECT_EQ(result.exchanges, ultralight::dumpExchanges(16));
    EXPECT_EQ(result.exchanges, counting.writes);
    EXPECT_EQ(result.image.shape.units, 16);
    EXPECT_EQ(result.image.uid,
              (std::vector<std::uint8_t>{0x04, 0xA3, 0x5C, 0x1E, 0x7B, 0x29, 0x80}));
    for (int page = 0; page < 16; ++page) {
        EXPECT_TRUE(result.image.known(page)) << page;
    }
    const std::vector<std::string> expected = {
        "card 04 A3 5C 1E 7B 29 80, Ultralight, 16 pages",
        "page 00: 04 A3 5C 73  serial number 0-2, check byte",
        "page 02: CC 48 04 F0  check byte, internal, lock bytes",
        "page 03: E1 10 06 00  OTP",
        "page 04: 03 15 D1 01  data",
        "page 0C: 0C 0C 0C 0C  data, read-only",
        "lock bytes 04 F0: read-only pages 00-01, 0C-0F",
        "frozen: the lock bits of pages 0A-0F",
        "OTP E1 10 06 00: 7 of 32 bits set",
        // The capability container says writable, but the lock bits lock pages of its area.
        "NDEF: version 1.0, data area 48 bytes, readable, partly read-only (locked pages 0C-0F)",
        "record 1: URI https://example.com/rfid",
    };
    for (const std::string& line : expected) {
        EXPECT_TRUE(has(lines, line)) << line;
    }
}

TEST_F(UltralightProcedures, DumpOfALargerCardFindsItsSize) {
    ASSERT_EQ(control.loadField(kLarger), "");
    const ultralight::DumpResult result = ultralight::dumpCard(session, {});
    EXPECT_EQ(result.outcome, ProcedureOutcome::Complete);
    EXPECT_EQ(result.image.shape.units, 45);
    EXPECT_EQ(result.exchanges, ultralight::dumpExchanges(45));
    // The last read went on with page 0; only page 2C is taken from it, PACK, which reads as
    // zeros whatever it holds.
    EXPECT_EQ(result.image.unitBytes(44), (std::vector<std::uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(result.image.unitBytes(41), (std::vector<std::uint8_t>{0x04, 0x00, 0x00, 0xFF}));
    EXPECT_TRUE(has(lines, "no NFC capability container in page 03"));
}

TEST_F(UltralightProcedures, DumpShowsTheDynamicLockBytesAndTheConfiguration) {
    ASSERT_EQ(control.loadField(kNtag213), "");
    const ultralight::DumpResult result = ultralight::dumpCard(session, {});
    ASSERT_EQ(result.outcome, ProcedureOutcome::Complete);
    const std::vector<std::string> expected = {
        "page 10: 10 10 10 10  data, read-only",
        "page 14: 00 00 00 00  data",
        "page 28: 03 00 01 BD  dynamic lock bytes",
        "page 29: 04 00 00 2B  configuration: mirror, AUTH0",
        "page 2A: 07 05 00 00  configuration: ACCESS",
        "page 2B: 00 00 00 00  password, read as zeros",
        "page 2C: 00 00 00 00  password acknowledge, read as zeros",
        "lock bytes F0 00: read-only pages 00-01, 04-07",
        "dynamic lock bytes 03 00 01: read-only pages 10-13",
        "frozen: the dynamic lock bits of pages 10-13",
        "NDEF: version 1.0, data area 144 bytes, readable, partly read-only (locked pages 04-07, "
        "10-13)",
        "record 1: URI https://example.com/rfid",
    };
    for (const std::string& line : expected) {
        EXPECT_TRUE(has(lines, line)) << line;
    }
}

TEST_F(UltralightProcedures, DumpCallsAWhollyLockedMessageReadOnly) {
    ASSERT_EQ(control.loadField(R"({"cards": [{"family": "ultralight", "lock": "F0 FF",
        "pages": {"3": "E1 10 06 00", "4": "03 00 FE 00"}}]})"),
              "");
    ASSERT_EQ(ultralight::dumpCard(session, {}).outcome, ProcedureOutcome::Complete);
    EXPECT_TRUE(has(lines,
                    "NDEF: version 1.0, data area 48 bytes, readable, read-only (locked "
                    "pages 04-0F)"));
}

TEST_F(UltralightProcedures, DumpWithoutACard) {
    ASSERT_EQ(control.loadField(R"({"cards": []})"), "");
    const ultralight::DumpResult result = ultralight::dumpCard(session, {});
    EXPECT_EQ(result.outcome, ProcedureOutcome::Failed);
    EXPECT_FALSE(result.anyRead);
    EXPECT_EQ(result.exchanges, 1);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(),
              "stopped at page 00: the reader answered 83 " + std::string("卡不存在...."));
}

TEST_F(UltralightProcedures, DumpCutShortByTheReader) {
    ASSERT_EQ(control.loadField(kFresh), "");
    control.injectFault(SimFault::NoReply, 0, -1);
    const ultralight::DumpResult result = ultralight::dumpCard(session, {});
    EXPECT_EQ(result.outcome, ProcedureOutcome::NoReply);
    EXPECT_EQ(lines.back(), "stopped at page 00: the reader did not answer");
}

TEST_F(UltralightProcedures, RestoreOntoAFreshCardGivesTheSamePagesFrom4On) {
    ASSERT_EQ(control.loadField(kNdefCard), "");
    const ultralight::DumpResult original = ultralight::dumpCard(session, {});
    ASSERT_EQ(original.outcome, ProcedureOutcome::Complete);
    // Through the file, as rfidctl writes and reads it.
    const auto format = cards::imageFormatOf("card.json");
    const cards::ImageReading reading = cards::readImage(
        format, cards::writeImage(format, original.image), ultralight::imageShapes());
    ASSERT_TRUE(reading.image) << reading.error;

    ASSERT_EQ(control.loadField(kFresh), "");
    lines.clear();
    const ultralight::RestoreResult restored = ultralight::restoreCard(session, *reading.image, {});
    EXPECT_EQ(restored.outcome, ProcedureOutcome::Complete);
    EXPECT_EQ(restored.exchanges, 12);
    EXPECT_EQ(lines, std::vector<std::string>{"written: pages 04-0F"});

    const ultralight::DumpResult copy = ultralight::dumpCard(session, {});
    for (int page = 4; page < 16; ++page) {
        EXPECT_EQ(copy.image.unitBytes(page), original.image.unitBytes(page)) << page;
    }
    // Without --lock the lock bytes and OTP stay as the fresh card has them.
    EXPECT_EQ(copy.image.unitBytes(2), (std::vector<std::uint8_t>{0x44, 0x48, 0x00, 0x00}));
    EXPECT_EQ(copy.image.unitBytes(3), (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

TEST_F(UltralightProcedures, RestoreWithLockWritesOtpAndLockBytesLast) {
    ASSERT_EQ(control.loadField(kNdefCard), "");
    const ultralight::DumpResult original = ultralight::dumpCard(session, {});
    ASSERT_EQ(control.loadField(kFresh), "");
    lines.clear();
    const ultralight::RestoreResult restored =
        ultralight::restoreCard(session, original.image, {false, true});
    EXPECT_EQ(restored.outcome, ProcedureOutcome::Complete);
    EXPECT_EQ(lines, std::vector<std::string>{"written: pages 02-0F"});
    const ultralight::DumpResult copy = ultralight::dumpCard(session, {});
    EXPECT_EQ(copy.image.unitBytes(2), (std::vector<std::uint8_t>{0x44, 0x48, 0x04, 0xF0}));
    EXPECT_EQ(copy.image.unitBytes(3), original.image.unitBytes(3));
    EXPECT_EQ(copy.image.unitBytes(12), original.image.unitBytes(12));
}

// The dynamic lock bytes and the configuration of an NTAG are written only with --lock (after
// the lock bytes, AUTH0 before ACCESS); PWD and PACK never, as a dump reads them as zeros.
TEST_F(UltralightProcedures, RestoreOfAnNtagLeavesItsLocksAndConfigurationToLock) {
    ASSERT_EQ(control.loadField(kNtag213), "");
    const ultralight::DumpResult original = ultralight::dumpCard(session, {});
    ASSERT_EQ(original.outcome, ProcedureOutcome::Complete);
    const std::vector<std::uint8_t> freshDynamicLock = {0x00, 0x00, 0x00, 0xBD};
    const std::vector<std::uint8_t> freshCfg0 = {0x04, 0x00, 0x00, 0xFF};

    ASSERT_EQ(control.loadField(kFreshNtag213), "");
    lines.clear();
    const ultralight::RestoreResult plain = ultralight::restoreCard(session, original.image, {});
    EXPECT_EQ(plain.outcome, ProcedureOutcome::Complete);
    EXPECT_EQ(plain.exchanges, 36);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "written: pages 04-27",
                         "not written: pages 28-2C (the dynamic lock bytes and the configuration "
                         "only with --lock, the password and its acknowledge never, as the card "
                         "never reads them back)"}));
    ultralight::DumpResult copy = ultralight::dumpCard(session, {});
    EXPECT_EQ(copy.image.unitBytes(0x28), freshDynamicLock);
    EXPECT_EQ(copy.image.unitBytes(0x29), freshCfg0);

    ASSERT_EQ(control.loadField(kFreshNtag213), "");
    lines.clear();
    const ultralight::RestoreResult locked =
        ultralight::restoreCard(session, original.image, {false, true});
    EXPECT_EQ(locked.outcome, ProcedureOutcome::Complete);
    EXPECT_EQ(lines, (std::vector<std::string>{"written: pages 02-2A",
                                               "not written: pages 2B-2C (the password and its "
                                               "acknowledge, which the card never reads back)"}));
    copy = ultralight::dumpCard(session, {});
    for (const int page : {0x10, 0x28, 0x29, 0x2A}) {
        EXPECT_EQ(copy.image.unitBytes(page), original.image.unitBytes(page)) << page;
    }
    EXPECT_EQ(copy.image.unitBytes(2)[2], 0xF0);
}

TEST_F(UltralightProcedures, RestoreOntoALockedCardSaysWhatWasRefused) {
    ASSERT_EQ(control.loadField(kFresh), "");
    const ultralight::DumpResult fresh = ultralight::dumpCard(session, {});
    ASSERT_EQ(control.loadField(kNdefCard), "");
    lines.clear();
    cards::CardImage image = fresh.image;
    // A page the image does not know is left alone.
    image.unit(5)[0].reset();
    const ultralight::RestoreResult restored = ultralight::restoreCard(session, image, {});
    EXPECT_EQ(restored.outcome, ProcedureOutcome::Incomplete);
    EXPECT_EQ(lines, (std::vector<std::string>{"written: pages 04, 06-0B",
                                               "refused by the card: pages 0C-0F",
                                               "not in the image, left as they are: page 05"}));
}

}  // namespace
}  // namespace rfid
