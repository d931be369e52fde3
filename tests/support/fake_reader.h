#pragma once
// A scripted reader library, a clock that moves only when events are pumped, and a session
// wired to both that collects its log lines: the fixture of the core's tests.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "link/hex_text.h"
#include "link/session.h"

namespace rfid::testing {

class FakeReaderLibrary final : public ReaderLibrary {
public:
    // Replies handed out by read(), in order, as hex text; an empty text leaves the buffer alone.
    std::deque<std::string> replies;
    // Every frame written, as compact upper-case hex.
    std::vector<std::string> written;
    std::vector<int> writeCounts;
    // What write() returns; by default the byte count it was given.
    std::optional<int> writeResult;
    std::string missing;  // non-empty: every call fails with this problem
    int reads = 0;
    bool handedNullBuffer = false;

    LibraryCall write(unsigned char* bytes, int count) override {
        if (!missing.empty()) {
            return {false, 0, missing};
        }
        handedNullBuffer = handedNullBuffer || bytes == nullptr;
        writeCounts.push_back(count);
        written.push_back(bytesToHex(bytes, static_cast<std::size_t>(count)));
        return {true, writeResult.value_or(count), {}};
    }

    LibraryCall read(unsigned char* buffer, int size) override {
        ++reads;
        if (!missing.empty()) {
            return {false, 0, missing};
        }
        if (replies.empty()) {
            return {true, 0, {}};
        }
        const std::vector<std::uint8_t> bytes = hexToBytes(replies.front());
        replies.pop_front();
        std::copy_n(bytes.begin(), std::min<std::size_t>(bytes.size(), size), buffer);
        return {true, static_cast<int>(bytes.size()), {}};
    }
};

// Every test clock stands at this local time, which stamps lines with kStamp.
inline constexpr LocalTime kStampTime{2024, 3, 5, 14, 7, 9};
inline constexpr const char* kStamp = "02:07:09 PM";

class FakeClock final : public Clock {
public:
    std::int64_t ticks = 0;
    LocalTime time = kStampTime;
    std::int64_t tickMs() const override { return ticks; }
    LocalTime localTime() const override { return time; }
};

struct SessionFixture {
    FakeReaderLibrary reader;
    FakeClock clock;
    std::vector<std::string> lines;
    int pumps = 0;
    int msPerPump = 10;
    // How long each pump run was allowed to block, in order.
    std::vector<std::int64_t> blockedUpTo;
    Session session{reader, clock,
                    [this](std::chrono::milliseconds mayBlockFor) {
                        ++pumps;
                        blockedUpTo.push_back(mayBlockFor.count());
                        clock.ticks += msPerPump;
                    },
                    [this](std::string line) { lines.push_back(std::move(line)); }};
};

}  // namespace rfid::testing
