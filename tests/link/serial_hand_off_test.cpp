#include "link/serial_hand_off.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace rfid {
namespace {

SerialBlock blockOf(std::size_t size, std::uint8_t fill = 0x55) {
    return SerialBlock(size, fill);
}

std::uint64_t bytesIn(const SerialHandOff::Taken& taken) {
    std::uint64_t bytes = 0;
    for (const HandedBlock& handed : taken.blocks) {
        bytes += handed.block.size();
    }
    return bytes;
}

TEST(SerialHandOff, PassesBlocksInOrderWithOneWakeUpUntilTaken) {
    SerialHandOff handOff;
    EXPECT_TRUE(handOff.put(blockOf(3, 1), 0));
    EXPECT_FALSE(handOff.put(blockOf(3, 2), 150));
    EXPECT_FALSE(handOff.put(blockOf(3, 3), 300));
    SerialHandOff::Taken taken = handOff.take();
    ASSERT_EQ(taken.blocks.size(), 3U);
    for (std::uint8_t i = 0; i < 3; ++i) {
        EXPECT_EQ(taken.blocks[i].block, blockOf(3, i + 1));
        EXPECT_FALSE(taken.blocks[i].afterGap);
    }
    EXPECT_EQ(taken.droppedBytes, 0U);
    EXPECT_TRUE(handOff.put(blockOf(3), 450));
    EXPECT_EQ(handOff.bytesPut(), 12U);
}

// The thread that shows blocks is held up: what waits stops at the limit however small the
// blocks, and the drops are counted and mark the next block passed on, only that one.
TEST(SerialHandOff, WaitingIsBoundedAndTheGapMarked) {
    SerialHandOff handOff;
    for (int i = 0; i < 100; ++i) {
        handOff.put(blockOf(6), 0);
    }
    EXPECT_EQ(handOff.waitingBlocks(), SerialHandOff::kWaitingLimit);
    SerialHandOff::Taken first = handOff.take();
    EXPECT_EQ(first.blocks.size(), SerialHandOff::kWaitingLimit);
    EXPECT_EQ(first.droppedBytes, 6U * (100 - SerialHandOff::kWaitingLimit));
    // A wake-up after a take even when the block is dropped, so that the drops are heard of.
    EXPECT_TRUE(handOff.put(blockOf(6), 200));
    handOff.put(blockOf(6), 400);
    handOff.put(blockOf(6), 600);
    SerialHandOff::Taken second = handOff.take();
    ASSERT_EQ(second.blocks.size(), 3U);
    EXPECT_TRUE(second.blocks[0].afterGap);
    EXPECT_FALSE(second.blocks[1].afterGap);
    EXPECT_FALSE(second.blocks[2].afterGap);
    EXPECT_EQ(second.droppedBytes, 0U);
    EXPECT_EQ(handOff.bytesPut(), 6U * 103);
}

// The bound on what waits, at the bound and one past it: 32 blocks, 64 KiB of full ones.
TEST(SerialHandOff, ThirtyTwoBlocksWaitTheThirtyThirdIsDropped) {
    for (const std::size_t put : {std::size_t{32}, std::size_t{33}}) {
        SerialHandOff handOff;
        for (std::size_t i = 0; i < put; ++i) {
            handOff.put(blockOf(6), 0);
        }
        EXPECT_EQ(handOff.waitingBlocks(), 32U) << put;
        const SerialHandOff::Taken taken = handOff.take();
        EXPECT_EQ(taken.blocks.size(), 32U) << put;
        EXPECT_EQ(taken.droppedBytes, 6U * (put - 32)) << put;
    }
}

struct RateCase {
    const char* name;
    std::int64_t everyMs;  // a full block this often, taken at once
    std::int64_t forMs;
    bool dropsExpected;
};

// A flood taken as fast as it comes passes on at the bound's rate; the fastest line the reader
// offers (a full block every 178 ms at 115200 baud) never meets it.
TEST(SerialHandOff, RateIsBoundedAboveTheFastestLine) {
    const RateCase cases[] = {
        {"flood", 1, 10000, true},
        {"115200 baud", 178, 60000, false},
    };
    for (const RateCase& c : cases) {
        SCOPED_TRACE(c.name);
        SerialHandOff handOff;
        std::uint64_t passed = 0;
        std::uint64_t dropped = 0;
        for (std::int64_t now = 0; now < c.forMs; now += c.everyMs) {
            handOff.put(blockOf(kSerialBlockLimit), now);
            const SerialHandOff::Taken taken = handOff.take();
            passed += bytesIn(taken);
            dropped += taken.droppedBytes;
        }
        EXPECT_EQ(passed + dropped, handOff.bytesPut());
        EXPECT_EQ(dropped > 0, c.dropsExpected);
        const std::uint64_t most = SerialHandOff::kWaitingLimit * kSerialBlockLimit +
                                   SerialHandOff::kBytesPerSecond * c.forMs / 1000;
        EXPECT_LE(passed, most);
        if (c.dropsExpected) {
            // The bound is a rate, not a stop: the flood keeps passing on at nearly all of it.
            EXPECT_GE(passed, most * 9 / 10);
        }
    }
}

TEST(SerialHandOff, RestartForgetsTheOpeningBefore) {
    SerialHandOff handOff;
    for (int i = 0; i < 40; ++i) {
        handOff.put(blockOf(kSerialBlockLimit), 0);
    }
    handOff.restart();
    EXPECT_EQ(handOff.waitingBlocks(), 0U);
    EXPECT_EQ(handOff.bytesPut(), 0U);
    EXPECT_TRUE(handOff.put(blockOf(kSerialBlockLimit), 0));
    const SerialHandOff::Taken taken = handOff.take();
    ASSERT_EQ(taken.blocks.size(), 1U);
    EXPECT_FALSE(taken.blocks[0].afterGap);
    EXPECT_EQ(taken.droppedBytes, 0U);
}

}  // namespace
}  // namespace rfid
