#include "link/frame.h"

#include <gtest/gtest.h>

namespace rfid {
namespace {

struct FrameCase {
    const char* command;
    const char* address;
    const char* frame;
};

TEST(BuildFrame, WrapsCommandWithAddressLengthAndCheck) {
    const FrameCase cases[] = {
        {"85 01 78", "00", "AA0003850178FFBB"},
        {"83", "00", "AA00018382BB"},
        {"", "00", "AA000000BB"},
        {"xyz! ?", "00", "AA000000BB"},
        {"20$00 04-10", "00", "AA00042000041030BB"},
        {"20 00 04 10", "00", "AA00042000041030BB"},
        // lower case input keeps its case; markers, length and check are upper case
        {"82 ff", "0a", "AA0a0282ff75BB"},
        // an odd final digit stays in the text but counts for neither length nor check
        {"801", "00", "AA000180181BB"},
        {"83", "11", "AA11018393BB"},
        {"820F00000000 00 00 00", "00", "AA0009820F0000000000000084BB"},
        {"820701010101000000", "00", "AA00098207010101010000008CBB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(buildFrame(c.command, c.address), c.frame) << c.command << " @" << c.address;
    }
}

TEST(BuildFrame, LongestCommandFillsTheLengthByte) {
    const std::string command(2 * kMaxCommandBytes, 'F');
    const std::string frame = buildFrame(command, "00");
    EXPECT_EQ(frame.substr(0, 6), "AA00FA");
    EXPECT_EQ(frame.size(), 2 * kMaxFrameBytes);
    EXPECT_EQ(commandByteCount(command), kMaxCommandBytes);
    EXPECT_EQ(commandByteCount("8 3 1"), 1u);
}

}  // namespace
}  // namespace rfid
