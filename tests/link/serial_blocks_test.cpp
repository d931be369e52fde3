#include "link/serial_blocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace rfid {
namespace {

// What arrives: `count` bytes read at `atMs`, or (count 0) the idle timer firing at `atMs`.
struct Arrival {
    std::int64_t atMs;
    std::size_t count;
};

struct Gathered {
    std::vector<std::size_t> sizes;           // of the blocks delivered, in order
    std::vector<std::int64_t> deliveredAtMs;  // when each was delivered
};

Gathered gather(const std::vector<Arrival>& arrivals, bool flushAtEnd) {
    Gathered out;
    std::int64_t now = 0;
    std::uint8_t next = 0;
    std::vector<std::uint8_t> sent;
    std::vector<std::uint8_t> received;
    SerialBlocks blocks([&](SerialBlock block) {
        EXPECT_FALSE(block.empty());
        EXPECT_LE(block.size(), kSerialBlockLimit);
        out.sizes.push_back(block.size());
        out.deliveredAtMs.push_back(now);
        received.insert(received.end(), block.begin(), block.end());
    });
    for (const Arrival& arrival : arrivals) {
        now = arrival.atMs;
        if (arrival.count == 0) {
            blocks.idle(now);
            continue;
        }
        std::vector<std::uint8_t> bytes(arrival.count);
        for (std::uint8_t& byte : bytes) {
            byte = next++;
        }
        sent.insert(sent.end(), bytes.begin(), bytes.end());
        blocks.add(bytes.data(), bytes.size(), now);
    }
    if (flushAtEnd) {
        blocks.flush();
    }
    // Nothing is lost, doubled or reordered.
    if (flushAtEnd) {
        EXPECT_EQ(received, sent);
    }
    return out;
}

TEST(SerialBlocksTest, BytesFormBlocksByGapAndSize) {
    struct Case {
        const char* what;
        std::vector<Arrival> arrivals;
        bool flushAtEnd;
        std::vector<std::size_t> sizes;
        std::vector<std::int64_t> deliveredAtMs;
    };
    const std::vector<Case> cases = {
        {"a message one byte a millisecond is one block, handed out 100 ms after its last byte",
         {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {104, 0}, {105, 0}},
         false,
         {6},
         {105}},
        {"99 ms apart is still one block",
         {{0, 3}, {99, 3}, {198, 0}, {199, 0}},
         false,
         {6},
         {199}},
        {"two messages 150 ms apart are two blocks",
         {{0, 6}, {100, 0}, {150, 6}, {250, 0}},
         false,
         {6, 6},
         {100, 250}},
        {"a gap the timer missed still ends the block",
         {{0, 6}, {150, 6}, {250, 0}},
         false,
         {6, 6},
         {150, 250}},
        {"5120 bytes in one burst: two full blocks at once, the rest when the line is quiet",
         {{0, 4095}, {1, 1025}, {101, 0}},
         false,
         {2048, 2048, 1024},
         {0, 1, 101}},
        {"exactly the limit is handed out without waiting", {{0, 2048}}, false, {2048}, {0}},
        {"closing hands out the block in progress", {{0, 3}, {10, 0}}, true, {3}, {10}},
        {"the timer finding nothing hands out nothing", {{0, 0}, {500, 0}}, true, {}, {}},
    };
    for (const Case& c : cases) {
        const Gathered gathered = gather(c.arrivals, c.flushAtEnd);
        EXPECT_EQ(gathered.sizes, c.sizes) << c.what;
        EXPECT_EQ(gathered.deliveredAtMs, c.deliveredAtMs) << c.what;
    }
}

TEST(SerialBlocksTest, DueTimeFollowsTheLastByte) {
    SerialBlocks blocks([](SerialBlock) {});
    EXPECT_FALSE(blocks.dueMs());
    const std::uint8_t byte = 0x55;
    blocks.add(&byte, 1, 1000);
    EXPECT_EQ(blocks.dueMs(), 1000 + kSerialIdleMs);
    blocks.add(&byte, 1, 1050);
    EXPECT_EQ(blocks.dueMs(), 1050 + kSerialIdleMs);
    blocks.idle(1149);
    EXPECT_TRUE(blocks.dueMs());
    blocks.idle(1150);
    EXPECT_FALSE(blocks.dueMs());
}

}  // namespace
}  // namespace rfid
