#include "link/loop_statistics.h"

#include <cinttypes>
#include <cstdio>

namespace rfid {

void OutcomeCounts::add(Outcome outcome) {
    switch (outcome) {
        case Outcome::Success:
            ++success;
            break;
        case Outcome::Failure:
            ++failure;
            break;
        case Outcome::NoReply:
            ++noReply;
            break;
        case Outcome::Damaged:
            ++damaged;
            break;
    }
}

OutcomeCounts operator+(const OutcomeCounts& a, const OutcomeCounts& b) {
    return {a.success + b.success, a.failure + b.failure, a.noReply + b.noReply,
            a.damaged + b.damaged};
}

OutcomeCounts operator-(const OutcomeCounts& later, const OutcomeCounts& earlier) {
    return {later.success - earlier.success, later.failure - earlier.failure,
            later.noReply - earlier.noReply, later.damaged - earlier.damaged};
}

double LoopStatistics::passesPerSecond() const {
    return elapsedMs > 0 ? static_cast<double>(passes) * 1000.0 / static_cast<double>(elapsedMs)
                         : 0.0;
}

std::string loopStatisticsText(const LoopStatistics& s) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "%" PRId64 " passes, %" PRId64 " failed (status 01: %" PRId64
                  ", no reply: %" PRId64 ", damaged: %" PRId64 "), %.1f passes/s",
                  s.passes, s.outcomes.failed(), s.outcomes.failure, s.outcomes.noReply,
                  s.outcomes.damaged, s.passesPerSecond());
    return text;
}

std::string loopStatisticsPanelText(const LoopStatistics& s) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "循环 %" PRId64 " 次  失败 %" PRId64 "（状态01 %" PRId64 "，无应答 %" PRId64
                  "，损坏 %" PRId64 "）  %.1f 次/秒",
                  s.passes, s.outcomes.failed(), s.outcomes.failure, s.outcomes.noReply,
                  s.outcomes.damaged, s.passesPerSecond());
    return text;
}

}  // namespace rfid
