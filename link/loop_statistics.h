#pragma once
// A continuous loop's tally: its passes, how the operations it ran ended, and its rate, for the
// operator to see while it runs and at its end.

#include <cstdint>
#include <string>

#include "link/reply.h"

namespace rfid {

// How reported operations ended.
struct OutcomeCounts {
    std::int64_t success = 0;
    std::int64_t failure = 0;  // status 01
    std::int64_t noReply = 0;
    std::int64_t damaged = 0;

    void add(Outcome outcome);
    std::int64_t failed() const { return failure + noReply + damaged; }
    friend OutcomeCounts operator+(const OutcomeCounts& a, const OutcomeCounts& b);
    friend OutcomeCounts operator-(const OutcomeCounts& later, const OutcomeCounts& earlier);
    friend bool operator==(const OutcomeCounts&, const OutcomeCounts&) = default;
};

struct LoopStatistics {
    std::int64_t passes = 0;
    OutcomeCounts outcomes;  // of the operations the loop's passes ran
    std::int64_t elapsedMs = 0;
    bool ended = false;  // the loop has stopped; this is its whole tally

    // Passes a second; 0 before a millisecond has passed.
    double passesPerSecond() const;
};

// "3 passes, 1 failed (status 01: 0, no reply: 1, damaged: 0), 812.4 passes/s"; the rate is "—"
// for passes that took under a millisecond.
std::string loopStatisticsText(const LoopStatistics& statistics);
// The same in the window's language, for its status bar, in plain words, led by "已停止  " once
// the loop has ended:
//   "循环 5 次  失败 2（读写器报告失败 0，无应答 1，应答损坏 1）  12.5 次/秒"
std::string loopStatisticsPanelText(const LoopStatistics& statistics);
// What a narrow status bar shows: "已停止  循环 5 次  失败 2".
std::string loopStatisticsShortText(const LoopStatistics& statistics);
// Every count on a line of its own, for the panel's tool tip.
std::string loopStatisticsDetails(const LoopStatistics& statistics);

}  // namespace rfid
