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
         "循环 0 次  失败 0（状态01 0，无应答 0，损坏 0）  0.0 次/秒"},
        // Passes within the same millisecond have no rate yet.
        {{3, {3, 0, 0, 0}, 0},
         "3 passes, 0 failed (status 01: 0, no reply: 0, damaged: 0), 0.0 passes/s",
         "循环 3 次  失败 0（状态01 0，无应答 0，损坏 0）  0.0 次/秒"},
        {{12000000000, {0, 1, 2, 3}, 1600},
         "12000000000 passes, 6 failed (status 01: 1, no reply: 2, damaged: 3), "
         "7500000000.0 passes/s",
         "循环 12000000000 次  失败 6（状态01 1，无应答 2，损坏 3）  7500000000.0 次/秒"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(loopStatisticsText(each.statistics), each.cli);
        EXPECT_EQ(loopStatisticsPanelText(each.statistics), each.panel);
    }
}

}  // namespace
}  // namespace rfid
