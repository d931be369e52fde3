// Where sectors lie on either card, and the dump image: its sizes and its blocks in order.

#include "cards/mifare/card_image.h"

#include <gtest/gtest.h>

#include <vector>

#include "cards/mifare/card_layout.h"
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

TEST(CardImageTest, OnlyTheTwoCardSizesAreDumps) {
    struct Case {
        std::size_t size;
        std::optional<CardSize> card;
    };
    const Case cases[] = {
        {1024, CardSize::S50}, {4096, CardSize::S70}, {0, std::nullopt},    {1023, std::nullopt},
        {1025, std::nullopt},  {2048, std::nullopt},  {4095, std::nullopt}, {4097, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> bytes(c.size, 0x5A);
        const ImageReading reading = readCardImage(bytes);
        if (!c.card) {
            EXPECT_FALSE(reading.image) << c.size;
            EXPECT_EQ(reading.error, "holds " + std::to_string(c.size) +
                                         " bytes; a dump is exactly 1024 (S50, 1 KB) or 4096 "
                                         "(S70, 4 KB)");
            continue;
        }
        ASSERT_TRUE(reading.image) << c.size;
        EXPECT_EQ(reading.image->size(), *c.card);
        EXPECT_EQ(reading.image->bytes(), bytes);
    }
}

TEST(CardImageTest, BlocksStandInBlockOrder) {
    std::vector<std::uint8_t> bytes(4096);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i / 16);
    }
    const ImageReading reading = readCardImage(bytes);
    ASSERT_TRUE(reading.image);
    for (const int block : {0, 63, 64, 143, 255}) {
        for (const std::uint8_t byte : reading.image->block(block)) {
            EXPECT_EQ(byte, block);
        }
    }
    CardImage fresh(CardSize::S50);
    fresh.block(63)[15] = 0x77;
    EXPECT_EQ(fresh.bytes().size(), 1024u);
    EXPECT_EQ(fresh.bytes()[1023], 0x77);
}

}  // namespace
}  // namespace rfid::mifare
