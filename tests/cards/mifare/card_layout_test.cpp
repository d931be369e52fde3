// Where sectors lie on either card.

#include "cards/mifare/card_layout.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace rfid::mifare
