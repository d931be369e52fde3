#include "dump_bench.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/bare_simulator.h"
#include "link/clock.h"
#include "link/frame.h"
#include "link/reader_library.h"
#include "link/simulator_control.h"

namespace rfid::bench {
namespace {

// Moves a millisecond at each look, so that a wait without a reply still ends; the stamp's cost
// stays in.
class TickingClock final : public Clock {
public:
    std::int64_t tickMs() const override { return ++ticks_; }
    LocalTime localTime() const override { return {2024, 3, 5, 14, 7, 9}; }

private:
    mutable std::int64_t ticks_ = 0;
};

// Passes every call on and keeps the frames written, for the baseline to replay.
class RecordingLibrary final : public ReaderLibrary {
public:
    explicit RecordingLibrary(ReaderLibrary& inner) : inner_(inner) {}
    LibraryCall write(unsigned char* bytes, int count) override {
        frames.emplace_back(bytes, bytes + count);
        return inner_.write(bytes, count);
    }
    LibraryCall read(unsigned char* buffer, int size) override { return inner_.read(buffer, size); }

    std::vector<std::vector<unsigned char>> frames;

private:
    ReaderLibrary& inner_;
};

bool loadField(DynamicReaderLibrary& library, const char* field) {
    const SimulatorControl simulator([&library](const char* name) { return library.lookup(name); });
    simulator.reset();
    return simulator.loadField(field).empty();
}

}  // namespace

void countExchanges(benchmark::State& state, std::size_t exchanges) {
    const auto perRun = static_cast<double>(exchanges);
    state.counters["exchanges"] = perRun;
    state.counters["exchanges/s"] =
        benchmark::Counter(perRun, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["per_exchange"] = benchmark::Counter(
        perRun, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void benchDump(benchmark::State& state, const char* field, const DumpRun& dump) {
    DynamicReaderLibrary library(RFIDSIM_PATH);
    if (!loadField(library, field)) {
        state.SkipWithError("the simulated reader did not take the field");
        return;
    }
    const TickingClock clock;
    std::size_t lines = 0;
    Session session(
        library, clock, [](auto) {}, [&lines](std::string) { ++lines; });
    int exchanges = 0;
    for (auto _ : state) {
        const std::optional<int> done = dump(session);
        if (!done) {
            state.SkipWithError("the dump did not read the whole card");
            return;
        }
        exchanges = *done;
    }
    countExchanges(state, static_cast<std::size_t>(exchanges));
}

void benchBareExchanges(benchmark::State& state, const char* field, const DumpRun& dump) {
    DynamicReaderLibrary library(RFIDSIM_PATH);
    if (!loadField(library, field)) {
        state.SkipWithError("the simulated reader did not take the field");
        return;
    }
    RecordingLibrary recording(library);
    const TickingClock clock;
    Session session(
        recording, clock, [](auto) {}, [](std::string) {});
    if (!dump(session)) {
        state.SkipWithError("the dump did not read the whole card");
        return;
    }
    const BareSimulator bare;
    if (!bare.loaded()) {
        state.SkipWithError("cannot load " RFIDSIM_PATH);
        return;
    }
    std::array<unsigned char, kReplyBufferBytes> reply{};
    for (auto _ : state) {
        for (std::vector<unsigned char>& frame : recording.frames) {
            bare.write(0, static_cast<int>(frame.size()), frame.data());
            bare.read(0, static_cast<int>(reply.size()), reply.data());
            benchmark::DoNotOptimize(reply.data());
        }
    }
    countExchanges(state, recording.frames.size());
}

}  // namespace rfid::bench
