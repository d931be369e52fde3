// The workbench's card knowledge in the test's process: comparing images, the keys a dump
// found written as a key file and read back, the default keys, and a whole-card read on the
// simulated reader that a cancel ends with what it read.

#include <gtest/gtest.h>

#include "cards/card_annotations.h"
#include "cards/card_detection.h"
#include "cards/card_reading.h"
#include "cards/common/image_comparison.h"
#include "cards/common/image_json.h"
#include "cards/iso15693/image_shapes.h"
#include "cards/mifare/default_keys.h"
#include "cards/mifare/image_shapes.h"
#include "cards/mifare/key_file.h"
#include "cards/ultralight/annotations.h"
#include "cards/ultralight/image_shapes.h"
#include "link/hex_text.h"
#include "support/simulated_reader.h"

namespace rfid {
namespace {

using cards::CardImage;
using cards::ImageByte;

CardImage s50() {
    CardImage image(mifare::imageShape(mifare::CardSize::S50));
    image.uid = {0x3E, 0x5A, 0x91, 0xC7};
    for (int block = 0; block < image.shape.units; ++block) {
        for (ImageByte& byte : image.unit(block)) {
            byte = static_cast<std::uint8_t>(block);
        }
    }
    return image;
}

TEST(ImageComparisonTest, NamesTheDifferingBytesUnitsAndSectors) {
    struct Case {
        const char* name;
        void (*change)(CardImage&);
        std::vector<cards::UnitDifference> units;
        std::string summary;
    };
    const std::vector<Case> cases = {
        {"the same", [](CardImage&) {}, {}, "the images are the same"},
        {"two bytes of one block",
         [](CardImage& image) {
             image.unit(9)[0] = 0xAA;
             image.unit(9)[15] = 0xAA;
         },
         {{9, {0, 15}}},
         "1 block differs in sector 02 (block 09)"},
        {"a byte known on one side only",
         [](CardImage& image) { image.unit(1)[3] = std::nullopt; },
         {{1, {3}}},
         "1 block differs in sector 00 (block 01)"},
        {"three blocks in two sectors, and a key",
         [](CardImage& image) {
             image.unit(8)[1] = 0;
             image.unit(9)[1] = 0;
             image.unit(21)[1] = 0;
             image.sectors[2].keyA = cards::SectorKey{1, 2, 3, 4, 5, 6};
         },
         {{8, {1}}, {9, {1}}, {21, {1}}},
         "3 blocks differ in sectors 02 and 05 (blocks 08-09, 15); keys differ in sector 02"},
        {"the UID alone",
         [](CardImage& image) {
             image.uid = {1, 2, 3, 4};
         },
         {},
         "every block is the same; the UIDs differ"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CardImage right = s50();
        test.change(right);
        const cards::ImageComparison comparison = cards::compareImages(s50(), right);
        EXPECT_EQ(comparison.units, test.units);
        EXPECT_EQ(comparison.same(), test.units.empty() &&
                                         test.summary.find("UID") == std::string::npos &&
                                         test.summary.find("keys") == std::string::npos);
        EXPECT_EQ(cards::comparisonSummary(s50(), comparison), test.summary);
    }
}

TEST(ImageComparisonTest, ImagesOfDifferentCardsAreComparedOverTheUnitsBothHave) {
    CardImage pages(ultralight::imageShapes().front());
    CardImage more(ultralight::imageShapes()[1]);
    const cards::ImageComparison comparison = cards::compareImages(pages, more);
    EXPECT_FALSE(comparison.same());
    EXPECT_TRUE(comparison.units.empty());
    EXPECT_EQ(cards::comparisonSummary(pages, comparison),
              "the images are of different cards: Ultralight, 16 pages and NTAG213, 45 pages");
    pages.unit(12)[0] = 1;
    EXPECT_EQ(cards::comparisonSummary(pages, cards::compareImages(pages, more)),
              "the images are of different cards: Ultralight, 16 pages and NTAG213, 45 pages; 1 "
              "page differs (page 12)");
}

TEST(MifareKeysTest, KeysFoundRoundTripThroughAKeyFile) {
    CardImage image = s50();
    image.sectors[0].keyA = cards::SectorKey{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    image.sectors[0].keyB = cards::SectorKey{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    image.sectors[2].keyB = cards::SectorKey{0x1A, 0x98, 0x2C, 0x7E, 0x45, 0x9A};
    const std::vector<mifare::MifareKey> found = mifare::keysFound(image);
    EXPECT_EQ(found, (std::vector<mifare::MifareKey>{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
                                                     {0x1A, 0x98, 0x2C, 0x7E, 0x45, 0x9A}}));
    const mifare::KeyList read = mifare::parseKeyFile(mifare::writeKeyFile(found));
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(read.keys, found);
    // The shipped list reads whole, the transport key first and the page's presets in it.
    const mifare::KeyList defaults = mifare::parseKeyFile(mifare::defaultKeyFileText());
    EXPECT_EQ(defaults.error, "");
    EXPECT_EQ(defaults.keys, mifare::defaultKeys());
    EXPECT_EQ(defaults.keys.front(), (mifare::MifareKey{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    for (const mifare::MifareKey& preset : mifare::presetKeys()) {
        EXPECT_NE(std::find(defaults.keys.begin(), defaults.keys.end(), preset),
                  defaults.keys.end());
    }
}

TEST(TagImageTest, LockMarksAfiAndDsfidTravelInTheJsonImage) {
    CardImage tag(iso15693::imageShape(4, 4));
    tag.unit(0)[0] = 0xE1;
    tag.tag.lockedUnits = {true, false, std::nullopt, false};
    tag.tag.afi = 0x07;
    tag.tag.afiLocked = true;
    tag.tag.dsfid = 0x00;
    tag.tag.icReference = 0x01;
    const auto maker = [](std::string_view family, int units, std::size_t bytes) {
        return family == "iso15693" ? std::optional(iso15693::imageShape(units, bytes))
                                    : std::nullopt;
    };
    const cards::ImageReading read = cards::readJsonImage(cards::writeJsonImage(tag), {}, maker);
    ASSERT_TRUE(read.image) << read.error;
    EXPECT_EQ(*read.image, tag);
    // Without a maker the tag's family is none the reader knows.
    EXPECT_FALSE(cards::readJsonImage(cards::writeJsonImage(tag), {}).image);
}

void put(CardImage& image, int unit, const std::string& hex) {
    const std::vector<std::uint8_t> bytes = hexToBytes(keepHexDigits(hex));
    std::copy(bytes.begin(), bytes.end(), image.unit(unit).begin());
}

// The datasheets' meanings: the access conditions of a trailer (transport, and key A reads,
// key B writes), a value block's value and address byte, the lock bits of an Ultralight, an
// ISO15693 block's lock mark; and what was not read stays unknown.
TEST(AnnotationsTest, EachUnitMeansWhatItsDatasheetSays) {
    CardImage s50(mifare::imageShape(mifare::CardSize::S50));
    put(s50, 3, "FFFFFFFFFFFF FF0780 69 FFFFFFFFFFFF");
    put(s50, 4, "00880000 FF77FFFF 00880000 04FB04FB");
    put(s50, 7, "FFFFFFFFFFFF FF0780 69 FFFFFFFFFFFF");
    put(s50, 11, "000000000000 787788 69 1A982C7E459A");
    s50.unit(11)[0] = std::nullopt;
    CardImage page(ultralight::imageShapes().front());
    put(page, 2, "CC48F200");
    put(page, 3, "E1100600");
    put(page, 4, "52454144");
    CardImage tag(iso15693::imageShape(4, 4));
    put(tag, 0, "4C4F434B");
    tag.tag.lockedUnits = {true, false, std::nullopt, std::nullopt};

    struct Case {
        const CardImage* image;
        int unit;
        std::string label;
        cards::UnitAnnotation annotation;
    };
    const std::vector<Case> cases = {
        {&s50,
         3,
         "03",
         {"trailer",
          "key A FF FF FF FF FF FF, key B FF FF FF FF FF FF; access bytes FF 07 80 well formed, "
          "general-purpose byte 69; blocks 00-02 (000): read key A or B, write key A or B, "
          "increment key A or B, decrement/transfer/restore key A or B; trailer 03 (001): key A "
          "read never, write key A; access bits read key A, write key A; key B read key A, write "
          "key A; key B can be read, so the card refuses it as a key"}},
        {&s50,
         11,
         "0B",
         {"trailer",
          "key A -- 00 00 00 00 00, key B 1A 98 2C 7E 45 9A; access bytes 78 77 88 well formed, "
          "general-purpose byte 69; blocks 08-0A (100): read key A or B, write key B, increment "
          "never, decrement/transfer/restore never; trailer 0B (011): key A read never, write "
          "key B; access bits read key A or B, write key B; key B read never, write key B"}},
        {&s50,
         4,
         "04",
         {"value",
          "value 34816 (0x00008800), address 04; read key A or B, write key A or B, increment "
          "key A or B, decrement/transfer/restore key A or B"}},
        {&s50,
         8,
         "08",
         {"data",
          "not read; read key A or B, write key B, increment never, "
          "decrement/transfer/restore never"}},
        {&s50,
         12,
         "0C",
         {"data",
          "not read; rights unknown (the trailer's access bytes are not known or not "
          "well formed)"}},
        {&s50,
         0,
         "00",
         {"manufacturer",
          "manufacturer block: -- -- -- -- -- -- -- -- -- -- -- "
          "-- -- -- -- --"}},
        {&page,
         2,
         "02",
         {"lock",
          "check byte, internal byte; lock bytes F2 00: BL 9-4 (freezes the lock bits "
          "of pages 04-09), L-4 (page 04 read-only), L-5 (page 05 read-only), L-6 (page "
          "06 read-only), L-7 (page 07 read-only)"}},
        {&page,
         3,
         "03",
         {"capability container",
          "NFC capability container (kept in the OTP bits): version "
          "1.0, data area 48 bytes, access 00"}},
        {&page, 4, "04", {"user", "user memory, read-only (its lock bit is set)"}},
        {&page, 8, "08", {"user", "not read"}},
        {&tag, 0, "00", {"block", "locked: the tag refuses every write to it, for good"}},
        {&tag, 1, "01", {"block", "not locked"}},
        {&tag, 2, "02", {"block", "lock mark unknown (its security status was not read)"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.label + " " + test.image->shape.label);
        const cards::ImageAnnotations annotations = cards::annotateImage(*test.image);
        ASSERT_EQ(annotations.units.size(), static_cast<std::size_t>(test.image->shape.units));
        EXPECT_EQ(annotations.unitLabels[static_cast<std::size_t>(test.unit)], test.label);
        EXPECT_EQ(annotations.units[static_cast<std::size_t>(test.unit)], test.annotation);
    }
    // Page 15 of the Ultralight is written in the page's decimal notation.
    EXPECT_EQ(cards::annotateImage(page).unitLabels.back(), "15");
    EXPECT_EQ(ultralight::lockBytesWords(0x09, 0x81),
              "lock bytes 09 81: BL-OTP (freezes the lock bit of page 03), L-OTP (page 03 "
              "read-only), L-8 (page 08 read-only), L-15 (page 15 read-only)");
}

class WholeCardTest : public testing::SimulatedReaderTest {};

TEST_F(WholeCardTest, ACancelEndsTheReadWithWhatItRead) {
    ASSERT_EQ(control.loadFieldFile(std::string(SIM_FIELDS_DIR) + "/mifare.json"), "");
    int sectorsDone = 0;
    cards::WholeCardRequest request;
    request.family = "mifare";
    request.progress = [&](int done, int, const std::string&) { sectorsDone = done; };
    request.cancelled = [&] { return sectorsDone >= 2; };
    const cards::WholeCardReading reading = cards::readWholeCard(session, request);
    EXPECT_TRUE(reading.cancelled);
    EXPECT_EQ(reading.outcome, cards::ProcedureOutcome::NoReply);
    ASSERT_TRUE(reading.image);
    EXPECT_TRUE(reading.image->known(4));
    EXPECT_FALSE(reading.image->known(8));
    // The session is not stopped: the next read runs whole, and the well-known keys open
    // sector 2, which the page's presets do not.
    request.cancelled = nullptr;
    const cards::WholeCardReading whole = cards::readWholeCard(session, request);
    EXPECT_EQ(whole.outcome, cards::ProcedureOutcome::Complete) << whole.note;
    ASSERT_TRUE(whole.image);
    EXPECT_TRUE(whole.image->known(8));
}

TEST_F(WholeCardTest, DetectionReadsNothingItCannotAndWritesNothing) {
    ASSERT_EQ(control.loadFieldFile(std::string(SIM_FIELDS_DIR) + "/all.json"), "");
    const cards::Detection detection = cards::detectCards(session);
    EXPECT_EQ(detection.cards.size(), 4U);
    EXPECT_EQ(detection.outcome, cards::ProcedureOutcome::Complete);
    // Every read of the whole card still works after the detection halted the S50.
    for (const std::string family : {"mifare", "ultralight", "iso15693"}) {
        cards::WholeCardRequest request;
        request.family = family;
        const cards::WholeCardReading reading = cards::readWholeCard(session, request);
        EXPECT_EQ(reading.outcome, cards::ProcedureOutcome::Complete) << family << reading.note;
    }
    cards::WholeCardRequest typeb;
    typeb.family = "typeb";
    EXPECT_FALSE(cards::readWholeCard(session, typeb).image);
}

}  // namespace
}  // namespace rfid
