#pragma once
// The session: the last reply (ReceivedHex), the reader address, the reading state, and the
// exchange, waits and result reporting that every operation of the program goes through.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "link/clock.h"
#include "link/loop_statistics.h"
#include "link/operation.h"
#include "link/reader_library.h"
#include "link/reply.h"

namespace rfid {

enum class ReadingState {
    ReadWrite,   // "读写状态"
    UsbDebug,    // "USB数据调试状态状态": the exchange traces frames into the log
    CardDetect,  // "自动检测卡状态"
};

// Runs pending user-interface events, so that nested operations can run inside a wait. When
// none is pending it may wait for the next one, but no longer than `mayBlockFor`: a wait passes
// the time it has left, so that it neither sleeps past an event nor spins; 0 means do not block.
using EventPump = std::function<void(std::chrono::milliseconds mayBlockFor)>;
// Receives every log line exactly as built, line breaks included.
using LogSink = std::function<void(std::string line)>;
// Receives a running loop's tally, now and then and when it ends.
using LoopStatisticsSink = std::function<void(const LoopStatistics& statistics)>;

// Receives each frame written to the reader, as compact hex, and the reply to it (empty when
// none arrived).
using ExchangeSink = std::function<void(std::string_view sent, std::string_view received)>;
// Receives the named fields of each successful reply whose operation has them.
using FieldSink = std::function<void(const std::vector<ReplyField>& fields)>;
// Receives why the reader library could not be loaded or lacks a function.
using LibraryProblemSink = std::function<void(const std::string& problem)>;

class Session {
public:
    Session(ReaderLibrary& library, const Clock& clock, EventPump pump, LogSink sink);

    // The last reply as compact upper-case hex text; empty when none arrived.
    std::string ReceivedHex;

    // The reader address put into every frame (two hex digits, as the address selector holds it).
    std::string setadd = "00";

    ReadingState readingState = ReadingState::ReadWrite;

    // Builds the frame for `command` and exchanges it. A command of more than 250 bytes is not
    // sent: the log says so instead.
    void Send(std::string_view command);

    // Writes the frame's bytes, reads the reply into ReceivedHex (replacing it), and traces both
    // in the debugging state. Nothing is stored when the write fails or nothing arrives.
    void SendHex(std::string_view frameText);

    // Waits until a reply is present or `ms` have passed; one pass always runs. A pass runs the
    // pump four times and reads the time between the second and the third run; only the first
    // run of a later pass may block, until the next event or the end of the time.
    void Delay(int ms);
    // Waits `ms`, one pump run a pass, each allowed to block until the end of the time; one
    // pass always runs.
    void Delayy(int ms);

    // The common sequence of a command operation: clear the reply, Send, Delay, and report the
    // outcome. Operations that are not reported are only sent.
    Outcome run(const Operation& operation);

    // Ends every wait at its next pass and keeps further exchanges from starting; loops check
    // stopping() and return.
    void requestStop() { stopping_ = true; }
    bool stopping() const { return stopping_; }

    // Where a library that cannot be loaded is reported; without a sink (at first), the log says
    // it, followed by the operation's no-reply report.
    void reportLibraryProblemsTo(LibraryProblemSink sink) { libraryProblems_ = std::move(sink); }
    const ReaderLibrary& library() const { return *library_; }

    // How the reported operations run so far ended.
    const OutcomeCounts& outcomes() const { return outcomes_; }
    // Where every exchange is reported besides the log, for a caller that shows frames in a
    // form of its own; without a sink, only the debugging state's trace lines show them.
    void reportExchangesTo(ExchangeSink sink) { exchanges_ = std::move(sink); }
    // Where the named fields of successful replies go; without a sink, nowhere.
    void reportFieldsTo(FieldSink sink) { fields_ = std::move(sink); }
    // Where continuous loops report their tally; without a sink it goes nowhere.
    void reportLoopStatisticsTo(LoopStatisticsSink sink) { loopStatistics_ = std::move(sink); }
    void reportLoopStatistics(const LoopStatistics& statistics) const {
        if (loopStatistics_) {
            loopStatistics_(statistics);
        }
    }
    std::int64_t tickMs() const { return clock_.tickMs(); }

    // "hh:mm:ss AM/PM" now.
    std::string stamp() const;
    void addLine(std::string line) const;

private:
    // What is left of `ms` from `start` on, never negative.
    std::chrono::milliseconds timeLeft(std::int64_t start, int ms) const;
    void reportLibraryProblem(const std::string& problem) const;
    void reportExchange(std::string_view sent, std::string_view received) const;

    ReaderLibrary* library_;
    const Clock& clock_;
    EventPump pump_;
    LogSink sink_;
    LibraryProblemSink libraryProblems_;
    LoopStatisticsSink loopStatistics_;
    ExchangeSink exchanges_;
    FieldSink fields_;
    OutcomeCounts outcomes_;
    bool stopping_ = false;
};

}  // namespace rfid
