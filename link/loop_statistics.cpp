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

namespace {

// The rate with one decimal; "—" for passes that took under a millisecond, which the clock
// cannot tell apart from none.
std::string rateText(const LoopStatistics& s) {
    if (s.passes > 0 && s.elapsedMs == 0) {
        return "—";
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", s.passesPerSecond());
    return text;
}

const char* endedPrefix(const LoopStatistics& s) {
    return s.ended ? "已停止  " : "";
}

}  // namespace

std::string loopStatisticsText(const LoopStatistics& s) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "%" PRId64 " passes, %" PRId64 " failed (status 01: %" PRId64
                  ", no reply: %" PRId64 ", damaged: %" PRId64 "), %s passes/s",
                  s.passes, s.outcomes.failed(), s.outcomes.failure, s.outcomes.noReply,
                  s.outcomes.damaged, rateText(s).c_str());
    return text;
}

std::string loopStatisticsPanelText(const LoopStatistics& s) {
    char text[320];
    std::snprintf(text, sizeof text,
                  "%s循环 %" PRId64 " 次  失败 %" PRId64 "（读写器报告失败 %" PRId64
                  "，无应答 %" PRId64 "，应答损坏 %" PRId64 "）  %s 次/秒",
                  endedPrefix(s), s.passes, s.outcomes.failed(), s.outcomes.failure,
                  s.outcomes.noReply, s.outcomes.damaged, rateText(s).c_str());
    return text;
}

std::string loopStatisticsShortText(const LoopStatistics& s) {
    char text[160];
    std::snprintf(text, sizeof text, "%s循环 %" PRId64 " 次  失败 %" PRId64, endedPrefix(s),
                  s.passes, s.outcomes.failed());
    return text;
}

std::string loopStatisticsDetails(const LoopStatistics& s) {
    const std::int64_t seconds = s.elapsedMs / 1000;
    char text[640];
    std::snprintf(text, sizeof text,
                  "%s\n"
                  "已循环 %" PRId64 " 次，用时 %02" PRId64 ":%02" PRId64 ":%02" PRId64
                  "，每秒 %s 次\n"
                  "操作成功 %" PRId64
                  " 次\n"
                  "读写器报告操作失败（无卡、密钥不对等）%" PRId64
                  " 次\n"
                  "读写器没有应答 %" PRId64
                  " 次\n"
                  "应答不完整或校验出错 %" PRId64 " 次",
                  s.ended ? "连续操作已停止" : "连续操作进行中", s.passes, seconds / 3600,
                  seconds / 60 % 60, seconds % 60, rateText(s).c_str(), s.outcomes.success,
                  s.outcomes.failure, s.outcomes.noReply, s.outcomes.damaged);
    return text;
}

}  // namespace rfid
