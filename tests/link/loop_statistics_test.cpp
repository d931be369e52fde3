#include "link/loop_statistics.h"

#include <gtest/gtest.h>

#include "link/loop_tally.h"
#include "support/fake_reader.h"

namespace rfid {
namespace {

using testing::SessionFixture;

class LoopTallyTest : public ::testing::Test, protected SessionFixture {};

Operation reported() {
    Operation op;
    op.command = "83";
    op.successText = "ok   ";
    op.failureText = "failed   ";
    return op;
}

// The session counts how every reported operation ends; a tally takes only what happened
// since it began, and an operation that is only sent ends no way at all.
TEST_F(LoopTallyTest, CountsTheOutcomesOfItsOwnPassesOnly) {
    reader.replies = {"AA00010001BB"};
    session.run(reported());
    const std::int64_t start = clock.ticks;
    LoopTally tally(session);
    reader.replies = {"AA00010001BB", "AA0002018380BB", "", "AA0002021113BB", "AA00010001BB"};
    for (int pass = 0; pass < 5; ++pass) {
        session.run(reported());
        tally.pass();
    }
    Operation sentOnly = reported();
    sentOnly.reported = false;
    session.run(sentOnly);

    const LoopStatistics statistics = tally.statistics();
    EXPECT_EQ(statistics.passes, 5);
    EXPECT_EQ(statistics.outcomes, (OutcomeCounts{2, 1, 1, 1}));
    EXPECT_EQ(session.outcomes(), (OutcomeCounts{3, 1, 1, 1}));
    EXPECT_EQ(statistics.elapsedMs, clock.ticks - start);
}

// A procedure's pass counts as one operation that ended as the procedure did, its many
// operations (wrong keys refused with status 01 among them) left out; other passes beside it
// still count each operation.
TEST_F(LoopTallyTest, CountsAProcedureAsOneOperation) {
    LoopTally tally(session);
    reader.replies = {"AA0002018380BB", "AA0002018380BB", "AA00010001BB"};
    for (int i = 0; i < 3; ++i) {
        session.run(reported());
    }
    tally.wholePass(Outcome::Success);
    reader.replies = {"AA0002018380BB", ""};
    session.run(reported());
    session.run(reported());
    tally.wholePass(Outcome::NoReply);
    reader.replies = {"AA0002018380BB"};
    session.run(reported());
    tally.pass();

    const LoopStatistics statistics = tally.statistics();
    EXPECT_EQ(statistics.passes, 3);
    EXPECT_EQ(statistics.outcomes, (OutcomeCounts{1, 1, 1, 0}));
}

TEST(LoopStatisticsText, SaysPassesFailuresByKindAndRate) {
    const struct {
        LoopStatistics statistics;
        const char* cli;
        const char* panel;
    } cases[] = {
        {{0, {}, 0},
         "0 passes, 0 failed (status 01: 0, no reply: 0, damaged: 0), 0.0 passes/s",
         "循环 0 次  失败 0（读写器报告失败 0，无应答 0，应答损坏 0）  0.0 次/秒"},
        // Passes within the same millisecond have no rate the clock can measure.
        {{3, {3, 0, 0, 0}, 0},
         "3 passes, 0 failed (status 01: 0, no reply: 0, damaged: 0), — passes/s",
         "循环 3 次  失败 0（读写器报告失败 0，无应答 0，应答损坏 0）  — 次/秒"},
        {{3, {3, 0, 0, 0}, 1},
         "3 passes, 0 failed (status 01: 0, no reply: 0, damaged: 0), 3000.0 passes/s",
         "循环 3 次  失败 0（读写器报告失败 0，无应答 0，应答损坏 0）  3000.0 次/秒"},
        {{12000000000, {0, 1, 2, 3}, 1600},
         "12000000000 passes, 6 failed (status 01: 1, no reply: 2, damaged: 3), "
         "7500000000.0 passes/s",
         "循环 12000000000 次  失败 6（读写器报告失败 1，无应答 2，应答损坏 3）  7500000000.0 "
         "次/秒"},
        // Once the loop has ended, the tally says so first.
        {{12, {10, 1, 1, 0}, 1000, true},
         "12 passes, 2 failed (status 01: 1, no reply: 1, damaged: 0), 12.0 passes/s",
         "已停止  循环 12 次  失败 2（读写器报告失败 1，无应答 1，应答损坏 0）  12.0 次/秒"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(loopStatisticsText(each.statistics), each.cli);
        EXPECT_EQ(loopStatisticsPanelText(each.statistics), each.panel);
    }
}

TEST(LoopStatisticsText, ShortTextAndDetailsFollowTheCounts) {
    const LoopStatistics running{3723, {3700, 20, 2, 1}, 3723000};
    EXPECT_EQ(loopStatisticsShortText(running), "循环 3723 次  失败 23");
    EXPECT_EQ(loopStatisticsDetails(running),
              "连续操作进行中\n"
              "已循环 3723 次，用时 01:02:03，每秒 1.0 次\n"
              "操作成功 3700 次\n"
              "读写器报告操作失败（无卡、密钥不对等）20 次\n"
              "读写器没有应答 2 次\n"
              "应答不完整或校验出错 1 次");
    LoopStatistics ended = running;
    ended.ended = true;
    EXPECT_EQ(loopStatisticsShortText(ended), "已停止  循环 3723 次  失败 23");
    EXPECT_EQ(loopStatisticsDetails(ended).substr(0, std::string("连续操作已停止\n").size()),
              "连续操作已停止\n");
}

}  // namespace
}  // namespace rfid
