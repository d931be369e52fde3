#include <gtest/gtest.h>

#include "support/fake_reader.h"

namespace rfid {
namespace {

using testing::kStamp;
using testing::SessionFixture;
using Lines = std::vector<std::string>;

Operation setAddressLike() {
    Operation op;
    op.command = "80 05";
    op.successText = "读写器地址设置成功   ";
    op.failureText = "读写器地址设置失败   ";
    return op;
}

class ReportingTest : public ::testing::Test, protected SessionFixture {};

TEST_F(ReportingTest, EachOutcomeGivesItsLines) {
    const std::string t = kStamp;
    struct Case {
        const char* reply;  // "" = nothing arrives
        Outcome outcome;
        Lines lines;
    };
    const Case cases[] = {
        {"AA00010001BB", Outcome::Success, {"读写器地址设置成功   " + t + "\r\n"}},
        {"AA0002018380BB", Outcome::Failure, {"读写器地址设置失败   " + t, "卡不存在....\r\n"}},
        {"AA0002010102BB", Outcome::Failure, {"读写器地址设置失败   " + t, "\r\n"}},
        {"AA000201", Outcome::Failure, {"读写器地址设置失败   " + t, "\r\n"}},
        {"AA0002021113BB", Outcome::Damaged, {"数据丢包，流水校验出错   " + t + "\r\n"}},
        {"", Outcome::NoReply, {"通讯错误，没有接收到数据..   " + t + "\r\n"}},
    };
    for (const auto& c : cases) {
        lines.clear();
        reader.replies = {c.reply};
        EXPECT_EQ(session.run(setAddressLike()), c.outcome) << c.reply;
        EXPECT_EQ(lines, c.lines) << c.reply;
    }
}

TEST_F(ReportingTest, SendsTheFrameForTheSelectedAddress) {
    session.setadd = "0a";
    reader.replies = {"AA0A01000BBB"};
    session.run(setAddressLike());
    EXPECT_EQ(reader.written, Lines{"AA0A0280058DBB"});
}

TEST_F(ReportingTest, OperationLinesReplaceTheSuccessLine) {
    Operation op = setAddressLike();
    op.successLines = [](std::string_view reply, std::string_view stamp) {
        return Lines{"got " + std::string(reply.substr(8, 2)) + " " + std::string(stamp) + "\r\n"};
    };
    reader.replies = {"AA0002000507BB"};
    session.run(op);
    EXPECT_EQ(lines, Lines{"got 05 " + std::string(kStamp) + "\r\n"});
}

TEST_F(ReportingTest, WholeReportReplacesEveryCommonLine) {
    Operation op = setAddressLike();
    op.wholeReport = [](std::string_view reply, std::string_view stamp) {
        return Lines{"whole " + std::string(reply) + " " + std::string(stamp)};
    };
    const std::string t = kStamp;
    const std::pair<const char*, Outcome> cases[] = {
        {"AA0002000507BB", Outcome::Success},
        {"AA0002018380BB", Outcome::Failure},
        {"AA0002021113BB", Outcome::Damaged},
        {"", Outcome::NoReply},
    };
    for (const auto& [reply, outcome] : cases) {
        lines.clear();
        reader.replies = {reply};
        EXPECT_EQ(session.run(op), outcome) << reply;
        EXPECT_EQ(lines, Lines{"whole " + std::string(reply) + " " + t}) << reply;
    }
}

TEST_F(ReportingTest, ClearsTheLastReplyBeforeSending) {
    session.ReceivedHex = "AA0002001113BB";
    reader.replies = {""};
    EXPECT_EQ(session.run(setAddressLike()), Outcome::NoReply);
    EXPECT_EQ(session.ReceivedHex, "");
}

TEST_F(ReportingTest, FailedWriteWaitsTheFullTimeAndReportsNoReply) {
    reader.writeResult = 0;
    Operation op = setAddressLike();
    op.waitMs = 300;
    session.run(op);
    EXPECT_EQ(lines, (Lines{"无有效数据，请检查设备是否联接....",
                            "通讯错误，没有接收到数据..   " + std::string(kStamp) + "\r\n"}));
    EXPECT_GE(clock.ticks, 300);
}

TEST_F(ReportingTest, CommandOverTwoHundredFiftyBytesIsNotSent) {
    Operation op = setAddressLike();
    op.command = "21" + std::string(2 * 250, '0');
    session.run(op);
    EXPECT_TRUE(reader.written.empty());
    EXPECT_EQ(lines, (Lines{"命令数据超过250字节，未发送   " + std::string(kStamp) + "\r\n",
                            "通讯错误，没有接收到数据..   " + std::string(kStamp) + "\r\n"}));

    lines.clear();
    op.command = std::string(2 * 250, '0');
    reader.replies = {"AA00010001BB"};
    EXPECT_EQ(session.run(op), Outcome::Success);
    EXPECT_EQ(reader.writeCounts, std::vector<int>{255});
}

TEST_F(ReportingTest, UnreportedOperationOnlySends) {
    Operation op;
    op.command = "0f01";
    op.reported = false;
    session.ReceivedHex = "AA0002001113BB";
    reader.replies = {"AA0002018380BB"};
    session.run(op);
    EXPECT_EQ(reader.written, Lines{"AA00020F010CBB"});
    EXPECT_EQ(session.ReceivedHex, "AA0002018380BB");
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(pumps, 0);
}

}  // namespace
}  // namespace rfid
