#include "link/session.h"

#include <algorithm>
#include <array>

#include "link/falsereason.h"
#include "link/frame.h"
#include "link/hex_text.h"
#include "link/log_line.h"

namespace rfid {

Session::Session(ReaderLibrary& library, const Clock& clock, EventPump pump, LogSink sink)
    : library_(&library), clock_(clock), pump_(std::move(pump)), sink_(std::move(sink)) {}

std::string Session::stamp() const {
    return timeStamp(clock_.localTime());
}

void Session::addLine(std::string line) const {
    sink_(std::move(line));
}

void Session::Send(std::string_view command) {
    if (commandByteCount(command) > kMaxCommandBytes) {
        addLine("命令数据超过250字节，未发送   " + stamp() + std::string(kLineEnd));
        return;
    }
    SendHex(buildFrame(command, setadd));
}

void Session::SendHex(std::string_view frameText) {
    if (stopping_) {
        return;
    }
    const bool tracing = readingState == ReadingState::UsbDebug;
    const std::string digits = keepHexDigits(frameText);
    if (tracing) {
        addLine("发送..." + digits);
    }
    std::vector<std::uint8_t> frame = hexToBytes(digits);
    if (frame.size() > kMaxFrameBytes) {
        addLine("帧数据超过255字节，未发送   " + stamp() + std::string(kLineEnd));
        return;
    }
    // A library written in C may copy from the buffer before looking at the count.
    frame.reserve(1);
    const int count = static_cast<int>(frame.size());
    const LibraryCall written = library_->write(frame.data(), count);
    if (!written.reached) {
        reportLibraryProblem(written.problem);
        return;
    }
    if (written.result != count) {
        addLine("无有效数据，请检查设备是否联接....");
        return;
    }

    std::array<std::uint8_t, kReplyBufferBytes> buffer{};
    const LibraryCall read = library_->read(buffer.data(), kReplyBufferBytes);
    if (!read.reached) {
        reportLibraryProblem(read.problem);
        reportExchange(digits, {});
        return;
    }
    // A library that returns without writing leaves the zero bytes: that is no reply, not a
    // five-byte reply of zeros whose status 00 would read as success.
    if (std::all_of(buffer.begin(), buffer.end(), [](std::uint8_t b) { return b == 0; })) {
        reportExchange(digits, {});
        return;
    }
    // The length byte may claim more than the buffer holds; take only what was read.
    const std::size_t replyBytes = std::min<std::size_t>(buffer[2] + 5u, buffer.size());
    ReceivedHex = bytesToHex(buffer.data(), replyBytes);
    if (tracing) {
        addLine("接收..." + ReceivedHex);
    }
    reportExchange(digits, ReceivedHex);
}

void Session::reportExchange(std::string_view sent, std::string_view received) const {
    if (exchanges_) {
        exchanges_(sent, received);
    }
}

std::chrono::milliseconds Session::timeLeft(std::int64_t start, int ms) const {
    return std::chrono::milliseconds(std::max<std::int64_t>(0, start + ms - clock_.tickMs()));
}

void Session::reportLibraryProblem(const std::string& problem) const {
    if (libraryProblems_) {
        libraryProblems_(problem);
    } else {
        addLine(problem + "   " + stamp() + std::string(kLineEnd));
    }
}

void Session::Delay(int ms) {
    constexpr std::chrono::milliseconds kNoBlocking{0};
    const std::int64_t start = clock_.tickMs();
    // A reply already there, or one that the first events bring, ends the wait without it ever
    // blocking: the loops that run back to back rely on it.
    std::chrono::milliseconds mayBlock = kNoBlocking;
    for (;;) {
        pump_(mayBlock);
        pump_(kNoBlocking);
        const std::int64_t now = clock_.tickMs();
        pump_(kNoBlocking);
        pump_(kNoBlocking);
        if (stopping_ || !ReceivedHex.empty() || ms <= now - start) {
            return;
        }
        mayBlock = timeLeft(start, ms);
    }
}

void Session::Delayy(int ms) {
    const std::int64_t start = clock_.tickMs();
    do {
        pump_(timeLeft(start, ms));
    } while (!stopping_ && clock_.tickMs() - start < ms);
}

Outcome Session::run(const Operation& operation) {
    if (!operation.reported) {
        Send(operation.command);
        return classifyReply(ReceivedHex);
    }
    ReceivedHex.clear();
    Send(operation.command);
    Delay(operation.waitMs);
    const Outcome outcome = classifyReply(ReceivedHex);
    outcomes_.add(outcome);
    if (stopping_) {
        return outcome;
    }
    if (outcome == Outcome::Success && operation.fields && fields_) {
        fields_(operation.fields(ReceivedHex));
    }
    if (operation.wholeReport) {
        for (std::string& line : operation.wholeReport(ReceivedHex, stamp())) {
            addLine(std::move(line));
        }
        return outcome;
    }
    switch (outcome) {
        case Outcome::NoReply:
            addLine("通讯错误，没有接收到数据..   " + stamp() + std::string(kLineEnd));
            break;
        case Outcome::Success:
            if (operation.successLines) {
                for (std::string& line : operation.successLines(ReceivedHex, stamp())) {
                    addLine(std::move(line));
                }
            } else {
                addLine(operation.successText + stamp() + std::string(kLineEnd));
            }
            break;
        case Outcome::Failure:
            addLine(operation.failureText + stamp());
            addLine(falsereason(chars(ReceivedHex, 9, 10)) + std::string(kLineEnd));
            break;
        case Outcome::Damaged:
            addLine("数据丢包，流水校验出错   " + stamp() + std::string(kLineEnd));
            break;
    }
    return outcome;
}

}  // namespace rfid
