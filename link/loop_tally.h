#pragma once
// Counts a loop's passes and takes, from the session, how its operations ended and how long it
// has run since the tally began. A pass of a procedure of many operations counts as one.

#include "link/loop_statistics.h"
#include "link/session.h"

namespace rfid {

class LoopTally {
public:
    explicit LoopTally(const Session& session)
        : session_(session), startMs_(session.tickMs()), passStart_(session.outcomes()) {}

    // A pass whose operations count each as it ended.
    void pass() {
        ++passes_;
        counted_ = counted_ + (session_.outcomes() - passStart_);
        passStart_ = session_.outcomes();
    }
    // A pass of a procedure (a whole dump or restore) that ended as `outcome`: it counts as one
    // operation, not as the many it ran, whose refusals (the keys that did not open a sector)
    // belong to its work rather than to failures.
    void wholePass(Outcome outcome) {
        ++passes_;
        counted_.add(outcome);
        passStart_ = session_.outcomes();
    }

    // The operations of a pass still running are counted each as it ended.
    LoopStatistics statistics() const {
        return {passes_, counted_ + (session_.outcomes() - passStart_),
                session_.tickMs() - startMs_};
    }

private:
    const Session& session_;
    std::int64_t startMs_;
    OutcomeCounts passStart_;  // the session's counts when the pass now running began
    OutcomeCounts counted_;    // of the passes ended
    std::int64_t passes_ = 0;
};

}  // namespace rfid
