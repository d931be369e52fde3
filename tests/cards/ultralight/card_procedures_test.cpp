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
        "NDEF: version 1.0, data area 48 bytes, readable, writable",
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
    // The last read went on with page 0; only page 2C is taken from it.
    EXPECT_EQ(result.image.unitBytes(44), (std::vector<std::uint8_t>{0x2C, 0x2C, 0x2C, 0x2C}));
    EXPECT_TRUE(has(lines, "no NFC capability container in page 03"));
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
