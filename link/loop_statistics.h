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

    // Passes a second; 0 before a millisecond has passed.
    double passesPerSecond() const;
};

// "3 passes, 1 failed (status 01: 0, no reply: 1, damaged: 0), 812.4 passes/s"
std::string loopStatisticsText(const LoopStatistics& statistics);
// The same in the window's language, for its status bar.
std::string loopStatisticsPanelText(const LoopStatistics& statistics);

}  // namespace rfid
