#pragma once
// What the fuzz targets that run a session share: a clock that moves only when the session's
// waits pump it, a reader library whose replies are taken from the fuzz input, and a session
// on them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "link/clock.h"
#include "link/frame.h"
#include "link/reader_library.h"
#include "link/session.h"

namespace rfid::fuzz {

// The session's waits advance `ticks` through their pump; the time of day never changes, so
// the stamps in the lines are always the same.
class StillClock final : public Clock {
public:
    std::int64_t ticks = 0;
    std::int64_t tickMs() const override { return ticks; }
    LocalTime localTime() const override { return {2024, 3, 5, 14, 7, 9}; }
};

// Every write goes out; every read hands back a reply taken from the fuzz input.
class ReplyingReader final : public ReaderLibrary {
public:
    static constexpr auto kReadBufferSize = static_cast<std::size_t>(kReplyBufferBytes);

    explicit ReplyingReader(InputReader& input) : input_(input) {}

    LibraryCall write(unsigned char* bytes, int count) override {
        FUZZ_CHECK(bytes != nullptr && count > 0 && count <= 255);
        ++writes;
        return {true, count, {}};
    }

    LibraryCall read(unsigned char* buffer, int size) override {
        FUZZ_CHECK(buffer != nullptr && size == static_cast<int>(kReadBufferSize));
        const auto bytes = input_.bytes(std::min<std::size_t>(input_.byte(), kReadBufferSize));
        std::copy(bytes.begin(), bytes.end(), buffer);
        return {true, static_cast<int>(bytes.size()), {}};
    }

    int writes = 0;

private:
    InputReader& input_;
};

// A session on `reader` whose every pump moves `clock` on 10 ms, its log lines dropped.
inline Session quietSession(ReaderLibrary& reader, StillClock& clock) {
    return Session(
        reader, clock, [&clock](auto) { clock.ticks += 10; }, [](std::string) {});
}

}  // namespace rfid::fuzz
