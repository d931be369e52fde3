#pragma once
// Counts a loop's passes and takes, from the session, how its operations ended and how long it
// has run since the tally began.

#include "link/loop_statistics.h"
#include "link/session.h"

namespace rfid {

class LoopTally {
public:
    explicit LoopTally(const Session& session)
        : session_(session), startMs_(session.tickMs()), outcomesAtStart_(session.outcomes()) {}

    void pass() { ++passes_; }

    LoopStatistics statistics() const {
        return {passes_, session_.outcomes() - outcomesAtStart_, session_.tickMs() - startMs_};
    }

private:
    const Session& session_;
    std::int64_t startMs_;
    OutcomeCounts outcomesAtStart_;
    std::int64_t passes_ = 0;
};

}  // namespace rfid
