#pragma once
// How long the session's waits last on the fixture's stepped clock, counted in event rounds: a
// round is one call of the session's event pump, after which the fixture moves the clock one
// step (WindowFixture, TestClock). With a step of kMsPerRound the rounds are milliseconds, so
// the interval between two frames of a loop is the sum of the rounds of the waits between them.

#include <algorithm>
#include <cstdint>

namespace apptest {

// The step the loop timing tests give WindowOptions::msPerPass.
inline constexpr int kMsPerRound = 1;

// A reply wait (Session::Delay) runs in passes of four rounds and reads the clock after the
// second round of each pass.
inline constexpr std::int64_t kRoundsPerReplyPass = 4;
inline constexpr std::int64_t kRoundsBeforeClockRead = 2;

// A reply wait that finds the reply there, or that a reply arriving during its first events
// ends: one pass, whatever its length.
constexpr std::int64_t roundsForReplyWait() {
    return kRoundsPerReplyPass;
}

// A reply wait of `waitMs` that no reply ends: passes until the clock read in a pass has moved
// `waitMs` since the start.
constexpr std::int64_t roundsForNoReply(int waitMs) {
    const std::int64_t afterFirstRead = std::max<std::int64_t>(0, waitMs - kRoundsBeforeClockRead);
    const std::int64_t laterPasses =
        (afterFirstRead + kRoundsPerReplyPass - 1) / kRoundsPerReplyPass;
    return (1 + laterPasses) * kRoundsPerReplyPass;
}

// A full wait (Session::Delayy) of `waitMs`: one round at a time until the time has passed, and
// always at least one round.
constexpr std::int64_t roundsForFullWait(int waitMs) {
    return std::max<std::int64_t>(1, waitMs);
}

}  // namespace apptest
