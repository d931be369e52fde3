// Where sectors lie on either card.

#include "cards/mifare/card_layout.h"

#include <gtest/gtest.h>

#include "cards/mifare/image_shapes.h"
#include "cards/mifare/trailer_guard.h"

namespace rfid::mifare {
namespace {

TEST(CardLayoutTest, SectorsOfBothSizes) {
    struct Case {
        int sector;
        int first;
        int blocks;
        int trailer;
    };
    const Case cases[] = {
        {0, 0, 4, 3}, {15, 60, 4, 63}, {31, 124, 4, 127}, {32, 128, 16, 143}, {39, 240, 16, 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(firstBlockOf(c.sector), c.first) << c.sector;
        EXPECT_EQ(blocksInSector(c.sector), c.blocks) << c.sector;
        EXPECT_EQ(trailerOf(c.sector), c.trailer) << c.sector;
        EXPECT_EQ(sectorOf(c.first), c.sector) << c.sector;
        EXPECT_EQ(sectorOf(c.trailer), c.sector) << c.sector;
        EXPECT_TRUE(isSectorTrailer(c.trailer)) << c.sector;
    }
    EXPECT_EQ(sectorCount(CardSize::S50), 16);
    EXPECT_EQ(sectorCount(CardSize::S70), 40);
    EXPECT_EQ(imageBytes(CardSize::S50), 1024u);
    EXPECT_EQ(imageBytes(CardSize::S70), 4096u);
}

// A card smaller than the dump lacks one sector or several.
TEST(CardLayoutTest, MissingSectorsAreNamedOnceEach) {
    EXPECT_EQ(missingSectorsText(0x10, 0x27, 0x40),
              "sectors 10-27 are not on this card: block 40 does not exist");
    EXPECT_EQ(missingSectorsText(0x27, 0x27, 0xF0),
              "sector 27 is not on this card: block F0 does not exist");
}

TEST(CardLayoutTest, ImageShapesHoldTheWholeCard) {
    struct Case {
        CardSize size;
        const char* family;
        const char* label;
        int blocks;
        std::size_t sectors;
    };
    const Case cases[] = {
        {CardSize::S50, "mifare-s50", "S50, 1 KB", 64, 16},
        {CardSize::S70, "mifare-s70", "S70, 4 KB", 256, 40},
    };
    ASSERT_EQ(imageShapes().size(), std::size(cases));
    for (const Case& c : cases) {
        const cards::ImageShape& shape = imageShape(c.size);
        EXPECT_EQ(shape.family, c.family);
        EXPECT_EQ(shape.label, c.label);
        EXPECT_EQ(shape.unit, "block");
        EXPECT_EQ(shape.unitBytes, 16u);
        EXPECT_EQ(shape.units, c.blocks) << c.family;
        ASSERT_EQ(shape.sectors.size(), c.sectors) << c.family;
        const cards::SectorPlace& last = shape.sectors.back();
        EXPECT_EQ(last.first + last.units, c.blocks) << c.family;
        EXPECT_EQ(shape.keyAStart, 0u);
        EXPECT_EQ(shape.keyBStart, 10u);
    }
}

}  // namespace
}  // namespace rfid::mifare
