// Injected faults as the program meets them: through the loaded library and the session's
// reporting, and at the bare C functions where the session hides the detail.

#include <array>
#include <atomic>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/simulated_reader.h"

namespace rfid::testing {
namespace {

const std::string kNoDevice = "无有效数据，请检查设备是否联接....";

struct FaultCase {
    const char* name;
    SimFault fault;
    int code;
    Outcome outcome;
    std::vector<std::string> lines;
};

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

const std::vector<FaultCase> kFaults = {
    {"NoReply", SimFault::NoReply, 0, Outcome::NoReply, {kNoReplyLine}},
    {"WriteFailure", SimFault::WriteFailure, 0, Outcome::NoReply, {kNoDevice, kNoReplyLine}},
    {"DamagedStatus", SimFault::DamagedStatus, 0, Outcome::Damaged, {kDamagedLine}},
    {"ChosenCodeNoCard",
     SimFault::ErrorCode,
     0x83,
     Outcome::Failure,
     {kFailLine, "卡不存在....\r\n"}},
    {"ChosenCodeAuthentication",
     SimFault::ErrorCode,
     0x8C,
     Outcome::Failure,
     {kFailLine, "密码认证没通过....\r\n"}},
    {"ChosenCodeWithoutText", SimFault::ErrorCode, 0x01, Outcome::Failure, {kFailLine, "\r\n"}},
};

class Faults : public SimulatedReaderTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(Faults, AreReportedByTheSession) {
    const FaultCase& c = GetParam();
    ASSERT_TRUE(control.injectFault(c.fault, c.code, 1));
    EXPECT_EQ(run("83"), c.outcome);
    EXPECT_EQ(lines, c.lines);
}

TEST_P(Faults, LastOnlyForTheFramesGiven) {
    const FaultCase& c = GetParam();
    ASSERT_TRUE(control.injectFault(c.fault, c.code, 2));
    EXPECT_EQ(run("83"), c.outcome);
    EXPECT_EQ(run("83"), c.outcome);
    EXPECT_EQ(run("83"), Outcome::Success);
}

TEST_P(Faults, WithoutCountLastUntilCleared) {
    const FaultCase& c = GetParam();
    ASSERT_TRUE(control.injectFault(c.fault, c.code, -1));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(run("83"), c.outcome);
    }
    ASSERT_TRUE(control.injectFault(SimFault::None, 0, 0));
    EXPECT_EQ(run("83"), Outcome::Success);
}

TEST_P(Faults, EndWithReset) {
    const FaultCase& c = GetParam();
    ASSERT_TRUE(control.injectFault(c.fault, c.code, -1));
    control.reset();
    EXPECT_EQ(run("83"), Outcome::Success);
}

INSTANTIATE_TEST_SUITE_P(Sim, Faults, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

using FaultEffects = SimulatedReaderTest;

TEST_F(FaultEffects, LostFrameDoesNotChangeTheReader) {
    for (const SimFault fault : {SimFault::NoReply, SimFault::WriteFailure, SimFault::ErrorCode}) {
        ASSERT_TRUE(control.injectFault(fault, 0x87, 1));
        run("80 05");
        EXPECT_EQ(run("83"), Outcome::Success) << static_cast<int>(fault);
    }
}

TEST_F(FaultEffects, DamageOnTheWayBackLeavesTheCommandDone) {
    ASSERT_TRUE(control.injectFault(SimFault::DamagedStatus, 0, 1));
    run("80 05");
    session.setadd = "05";
    EXPECT_EQ(run("83"), Outcome::Success);
}

TEST_F(FaultEffects, ChosenCodeComesFromTheCurrentAddress) {
    run("80 07");
    session.setadd = "07";
    ASSERT_TRUE(control.injectFault(SimFault::ErrorCode, 0x83, 1));
    run("83");
    EXPECT_EQ(session.ReceivedHex, "AA0702018387BB");
}

TEST_F(FaultEffects, ReplyFaultsDoNotMakeASilentReaderSpeak) {
    for (const SimFault fault :
         {SimFault::DamagedStatus, SimFault::ShortReply, SimFault::Overlong, SimFault::ErrorCode}) {
        ASSERT_TRUE(control.injectFault(fault, 0x83, 1));
        session.SendHex("AA01018382BB");
        EXPECT_EQ(session.ReceivedHex, "") << static_cast<int>(fault);
    }
}

TEST_F(FaultEffects, OverlongLengthIsBoundedToTheReadBuffer) {
    ASSERT_TRUE(control.injectFault(SimFault::Overlong, 0, 1));
    EXPECT_EQ(run("83"), Outcome::Success);
    ASSERT_EQ(session.ReceivedHex.size(), 2u * 245u);
    EXPECT_EQ(session.ReceivedHex.substr(0, 30), "AA00FF00000F0000000000000005BB");
    EXPECT_EQ(session.ReceivedHex.find_first_not_of('0', 30), std::string::npos);
}

TEST_F(FaultEffects, ShortReplyStopsAfterTheStatus) {
    ASSERT_TRUE(control.injectFault(SimFault::ShortReply, 0, 1));
    run("83");
    // The length byte still claims the whole reply; what follows the status never came.
    EXPECT_EQ(session.ReceivedHex.substr(0, 8), "AA000A00");
    EXPECT_EQ(session.ReceivedHex.size(), 2u * (0x0A + 5));
    EXPECT_EQ(session.ReceivedHex.find_first_not_of('0', 8), std::string::npos);
}

TEST_F(FaultEffects, RefusesUnknownFaultsAndCodes) {
    EXPECT_FALSE(control.injectFault(static_cast<SimFault>(99), 0, 1));
    EXPECT_FALSE(control.injectFault(SimFault::ErrorCode, 256, 1));
    EXPECT_FALSE(control.injectFault(SimFault::ErrorCode, -1, 1));
    EXPECT_EQ(run("83"), Outcome::Success);
}

// The bare C functions, for what the session's zero-filled buffer hides.
class LibraryFunctions : public SimulatedReaderTest {
protected:
    using Exchange = int (*)(int, int, unsigned char*);
    Exchange write = reinterpret_cast<Exchange>(library.lookup("hidWriteData"));
    Exchange read = reinterpret_cast<Exchange>(library.lookup("hidReadData"));
    std::array<unsigned char, 245> buffer{};

    int exchange(std::vector<unsigned char> frame) {
        if (write(0, static_cast<int>(frame.size()), frame.data()) !=
            static_cast<int>(frame.size())) {
            return -1;
        }
        buffer.fill(0xEE);
        return read(0, static_cast<int>(buffer.size()), buffer.data());
    }
};

const std::vector<unsigned char> kRead = {0xAA, 0x00, 0x01, 0x83, 0x82, 0xBB};

TEST_F(LibraryFunctions, ReplyCountAndUntouchedBufferWithoutReply) {
    EXPECT_EQ(exchange(kRead), 15);
    EXPECT_EQ(buffer[15], 0xEE);

    ASSERT_TRUE(control.injectFault(SimFault::ShortReply, 0, 1));
    EXPECT_EQ(exchange(kRead), 4);
    EXPECT_EQ((std::vector<unsigned char>(buffer.begin(), buffer.begin() + 5)),
              (std::vector<unsigned char>{0xAA, 0x00, 0x0A, 0x00, 0xEE}));

    ASSERT_TRUE(control.injectFault(SimFault::NoReply, 0, 1));
    EXPECT_EQ(exchange(kRead), 0);
    EXPECT_EQ(buffer[0], 0xEE);
}

TEST_F(LibraryFunctions, WriteFailureReturnsMinusOne) {
    ASSERT_TRUE(control.injectFault(SimFault::WriteFailure, 0, 1));
    std::vector<unsigned char> frame = kRead;
    EXPECT_EQ(write(0, static_cast<int>(frame.size()), frame.data()), -1);
    EXPECT_EQ(read(0, static_cast<int>(buffer.size()), buffer.data()), 0);
}

TEST_F(LibraryFunctions, ReplyIsReadOnceAndStaleRepliesAreDropped) {
    std::vector<unsigned char> frame = kRead;
    ASSERT_EQ(write(0, 6, frame.data()), 6);
    EXPECT_EQ(read(0, 245, buffer.data()), 15);
    EXPECT_EQ(read(0, 245, buffer.data()), 0);

    // A frame the reader ignores also ends the wait for the earlier reply.
    ASSERT_EQ(write(0, 6, frame.data()), 6);
    std::vector<unsigned char> noise = {0xAA, 0x00, 0x01, 0x83, 0x00, 0xBB};
    ASSERT_EQ(write(0, 6, noise.data()), 6);
    EXPECT_EQ(read(0, 245, buffer.data()), 0);
}

TEST_F(LibraryFunctions, SmallBufferGetsWhatFits) {
    std::vector<unsigned char> frame = kRead;
    ASSERT_EQ(write(0, 6, frame.data()), 6);
    buffer.fill(0xEE);
    EXPECT_EQ(read(0, 5, buffer.data()), 5);
    EXPECT_EQ(buffer[5], 0xEE);
}

TEST_F(LibraryFunctions, BadArgumentsAreRefused) {
    EXPECT_EQ(write(0, -1, buffer.data()), -1);
    EXPECT_EQ(write(0, 6, nullptr), -1);
    EXPECT_EQ(read(0, 245, nullptr), 0);
    EXPECT_EQ(read(0, 0, buffer.data()), 0);
}

TEST_F(LibraryFunctions, FramesLongerThanTheLengthByteAllowsGetNoReply) {
    std::vector<unsigned char> frame(300, 0x00);
    frame.front() = 0xAA;
    frame.back() = 0xBB;
    EXPECT_EQ(exchange(frame), 0);
}

TEST_F(LibraryFunctions, ThreadsExchangingTogetherOnlyEverSeeWholeReplies) {
    std::atomic<bool> torn{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            std::array<unsigned char, 245> own{};
            for (int i = 0; i < 500; ++i) {
                std::vector<unsigned char> frame = kRead;
                write(0, 6, frame.data());
                const int count = read(0, 245, own.data());
                if (count != 0 && (count != 15 || own[0] != 0xAA || own[14] != 0xBB)) {
                    torn = true;
                }
                if (t == 0 && i % 50 == 0) {
                    control.injectFault(SimFault::None, 0, 0);
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_FALSE(torn);
}

}  // namespace
}  // namespace rfid::testing
