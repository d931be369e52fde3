#include <gtest/gtest.h>

#include "support/fake_reader.h"

namespace rfid {
namespace {

using testing::SessionFixture;

class SendHexTest : public ::testing::Test, protected SessionFixture {};

TEST_F(SendHexTest, StoresTheReplyByItsLengthByte) {
    struct Case {
        const char* frame;
        const char* written;
        const char* replyBuffer;
        const char* receivedHex;
    };
    const Case cases[] = {
        {"AA00018382BB", "AA00018382BB", "AA0002001113BB0000", "AA0002001113BB"},
        {"AA 00 03 85 01 78 ff BB", "AA0003850178FFBB", "AA0002001113BB", "AA0002001113BB"},
        {"aa0003850178FFbb", "AA0003850178FFBB", "AA0002001113BB", "AA0002001113BB"},
        // length 0 still takes start, address, length and the two bytes after it
        {"AA00018382BB", "AA00018382BB", "AA000000BB77", "AA000000BB"},
        // an odd final digit is dropped before writing
        {"AA000180181BB", "AA000180181B", "AA0002001113BB", "AA0002001113BB"},
        // lower-case reply bytes come out upper case
        {"AA00018382BB", "AA00018382BB", "aa00010001bb", "AA00010001BB"},
    };
    for (const auto& c : cases) {
        reader.written.clear();
        reader.replies = {c.replyBuffer};
        session.SendHex(c.frame);
        ASSERT_EQ(reader.written.size(), 1u) << c.frame;
        EXPECT_EQ(reader.written[0], c.written) << c.frame;
        EXPECT_EQ(session.ReceivedHex, c.receivedHex) << c.frame;
    }
    EXPECT_TRUE(lines.empty());
}

TEST_F(SendHexTest, LengthByteBeyondTheBufferTakesOnlyTheBytesRead) {
    std::string reply = "AA00F300" + std::string(2 * 241, '1');
    reader.replies = {reply};
    session.SendHex("AA00018382BB");
    EXPECT_EQ(session.ReceivedHex.size(), 2u * 245);
    EXPECT_EQ(session.ReceivedHex.substr(0, 8), "AA00F300");
}

TEST_F(SendHexTest, UntouchedBufferIsNoReply) {
    session.ReceivedHex = "";
    reader.replies = {""};
    session.SendHex("AA00018382BB");
    EXPECT_EQ(session.ReceivedHex, "");
    EXPECT_EQ(reader.reads, 1);
    EXPECT_TRUE(lines.empty());
}

TEST_F(SendHexTest, WriteFailureKeepsThePreviousReplyAndReadsNothing) {
    session.ReceivedHex = "AA0002001113BB";
    reader.writeResult = 3;
    session.SendHex("AA00018382BB");
    EXPECT_EQ(session.ReceivedHex, "AA0002001113BB");
    EXPECT_EQ(reader.reads, 0);
    EXPECT_EQ(lines, std::vector<std::string>{"无有效数据，请检查设备是否联接...."});
}

TEST_F(SendHexTest, EmptyFrameAsksTheLibraryToWriteZeroBytesFromARealBuffer) {
    session.SendHex("");
    EXPECT_EQ(reader.writeCounts, std::vector<int>{0});
    EXPECT_FALSE(reader.handedNullBuffer);
}

TEST_F(SendHexTest, FrameLongerThan255BytesIsNotWritten) {
    session.SendHex(std::string(2 * 256, 'A'));
    EXPECT_TRUE(reader.written.empty());
    EXPECT_EQ(lines, std::vector<std::string>{"帧数据超过255字节，未发送   02:07:09 PM\r\n"});
    lines.clear();
    reader.replies = {"AA0002001113BB"};
    session.SendHex(std::string(2 * 255, 'A'));
    EXPECT_EQ(reader.writeCounts, std::vector<int>{255});
}

TEST_F(SendHexTest, DebuggingStateTracesBothDirections) {
    session.readingState = ReadingState::UsbDebug;
    reader.replies = {"AA0002001113BB"};
    session.SendHex("AA 00 01 83 82 bb");
    EXPECT_EQ(lines, (std::vector<std::string>{"发送...AA00018382bb", "接收...AA0002001113BB"}));
}

TEST_F(SendHexTest, DebuggingStateAfterWriteFailureShowsOnlyTheSendLine) {
    session.readingState = ReadingState::UsbDebug;
    reader.writeResult = -1;
    session.SendHex("AA000180181BB");
    EXPECT_EQ(lines, (std::vector<std::string>{"发送...AA000180181BB",
                                               "无有效数据，请检查设备是否联接...."}));
}

TEST_F(SendHexTest, MissingLibraryEndsTheExchangeWithOneLine) {
    reader.missing = "无法载入读写器库 /nowhere/librfidusb.so";
    session.SendHex("AA00018382BB");
    EXPECT_EQ(session.ReceivedHex, "");
    EXPECT_EQ(reader.reads, 0);
    EXPECT_EQ(lines, std::vector<std::string>{
                         "无法载入读写器库 /nowhere/librfidusb.so   02:07:09 PM\r\n"});
}

// A program that reports library problems on its own gets the problem alone, not in the log.
TEST_F(SendHexTest, MissingLibraryGoesToItsOwnSinkWhenGiven) {
    reader.missing = "无法载入读写器库 /nowhere/librfidusb.so";
    std::vector<std::string> problems;
    session.reportLibraryProblemsTo(
        [&problems](const std::string& problem) { problems.push_back(problem); });
    session.SendHex("AA00018382BB");
    EXPECT_EQ(problems, std::vector<std::string>{reader.missing});
    EXPECT_TRUE(lines.empty());
}

TEST_F(SendHexTest, NothingIsExchangedOnceStopped) {
    session.requestStop();
    session.SendHex("AA00018382BB");
    EXPECT_TRUE(reader.written.empty());
}

class WaitTest : public ::testing::Test, protected SessionFixture {};

TEST_F(WaitTest, DelayRunsPassesOfFourPumpsUntilTimeOrReply) {
    struct Case {
        int ms;
        bool replyPresent;
        int pumps;
    };
    const Case cases[] = {
        {300, true, 4},                      // reply already there: one pass
        {0, false, 4},                       // one pass always runs
        {-5, false, 4},   {100, false, 12},  // ticks read mid-pass: 20, 60, 100
        {101, false, 16},
    };
    for (const auto& c : cases) {
        pumps = 0;
        session.ReceivedHex = c.replyPresent ? "AA0002001113BB" : "";
        session.Delay(c.ms);
        EXPECT_EQ(pumps, c.pumps) << c.ms;
    }
}

TEST(Wait, DelayEndsWhenANestedOperationStoresAReply) {
    testing::FakeReaderLibrary reader;
    testing::FakeClock clock;
    int pumps = 0;
    Session* self = nullptr;
    Session session(
        reader, clock,
        [&](auto) {
            ++pumps;
            clock.ticks += 10;
            if (pumps == 6) {
                self->ReceivedHex = "AA0002001113BB";
            }
        },
        [](std::string) {});
    self = &session;
    session.Delay(1000);
    EXPECT_EQ(pumps, 8);
}

TEST_F(WaitTest, DelayyWaitsTheFullTimeWhateverTheReply) {
    const std::pair<int, int> cases[] = {{0, 1}, {-1, 1}, {100, 10}, {105, 11}};
    for (const auto& [ms, expectedPumps] : cases) {
        pumps = 0;
        session.ReceivedHex = "AA0002001113BB";
        session.Delayy(ms);
        EXPECT_EQ(pumps, expectedPumps) << ms;
    }
}

// A pass that finds no reply and time left blocks in its first pump until the events or the
// deadline come; every other pump only runs what is pending, so a wait of 0 and a reply already
// there never block.
TEST_F(WaitTest, OnlyAPassAfterAFruitlessOneMayBlockAndOnlyUntilTheDeadline) {
    using Blocks = std::vector<std::int64_t>;
    struct Case {
        const char* name;
        bool delayy;
        int ms;
        bool replyPresent;
        Blocks blocked;
    };
    const Case cases[] = {
        {"Delay, reply there", false, 300, true, {0, 0, 0, 0}},
        {"Delay 0", false, 0, false, {0, 0, 0, 0}},
        {"Delay -5", false, -5, false, {0, 0, 0, 0}},
        // ticks 0..40 in the first pass: 60 left; 20 left after the second
        {"Delay 100", false, 100, false, {0, 0, 0, 0, 60, 0, 0, 0, 20, 0, 0, 0}},
        {"Delayy 0", true, 0, false, {0}},
        {"Delayy 35", true, 35, false, {35, 25, 15, 5}},
        {"Delayy with a reply", true, 20, true, {20, 10}},
    };
    for (const auto& c : cases) {
        blockedUpTo.clear();
        clock.ticks = 0;
        session.ReceivedHex = c.replyPresent ? "AA0002001113BB" : "";
        if (c.delayy) {
            session.Delayy(c.ms);
        } else {
            session.Delay(c.ms);
        }
        EXPECT_EQ(blockedUpTo, c.blocked) << c.name;
    }
}

TEST_F(WaitTest, StopEndsEveryWaitAfterOnePass) {
    session.requestStop();
    session.Delay(100000);
    EXPECT_EQ(pumps, 4);
    pumps = 0;
    session.Delayy(100000);
    EXPECT_EQ(pumps, 1);
}

}  // namespace
}  // namespace rfid
