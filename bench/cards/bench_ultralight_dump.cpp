// A whole-card dump of the largest Ultralight-kind card (231 pages) against the simulated
// reader, beside the bare library calls of the same frames: the exchanges a dump takes against
// the reads it needs (four pages each), and what our side costs per exchange (builders, frames,
// the session, reply sorting, the description of every page and of the NDEF message).

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "cards/ultralight/dump.h"
#include "link/clock.h"
#include "link/reader_library.h"
#include "link/session.h"
#include "link/simulator_control.h"

namespace rfid {
namespace {

constexpr int kPages = 231;
// An NDEF URI record in pages 4-9.
constexpr const char* kField = R"({"cards": [{"family": "ultralight", "page_count": 231,
    "pages": {"3": "E1 10 6D 00", "4": "03 15 D1 01", "5": "11 55 04 65", "6": "78 61 6D 70",
    "7": "6C 65 2E 63", "8": "6F 6D 2F 72", "9": "66 69 64 FE"}}]})";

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

bool loadCard(DynamicReaderLibrary& library) {
    const SimulatorControl simulator([&library](const char* name) { return library.lookup(name); });
    simulator.reset();
    return simulator.loadField(kField).empty();
}

void countExchanges(benchmark::State& state, std::size_t exchanges) {
    const auto perRun = static_cast<double>(exchanges);
    state.counters["exchanges"] = perRun;
    state.counters["reads_needed"] = (kPages + 3) / 4;
    state.counters["exchanges/s"] =
        benchmark::Counter(perRun, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["per_exchange"] = benchmark::Counter(
        perRun, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// rfidctl ultralight dump without its file: every read through the builders and the session,
// each reply sorted, every page described.
void BM_UltralightDump231Pages(benchmark::State& state) {
    DynamicReaderLibrary library(RFIDSIM_PATH);
    if (!loadCard(library)) {
        state.SkipWithError("the simulated reader did not take the field");
        return;
    }
    const TickingClock clock;
    std::size_t lines = 0;
    Session session(
        library, clock, [](auto) {}, [&lines](std::string) { ++lines; });
    int exchanges = 0;
    for (auto _ : state) {
        const ultralight::DumpResult result = ultralight::dumpCard(session, {});
        if (result.outcome != cards::ProcedureOutcome::Complete) {
            state.SkipWithError("the dump did not read the whole card");
            return;
        }
        exchanges = result.exchanges;
    }
    countExchanges(state, static_cast<std::size_t>(exchanges));
}
BENCHMARK(BM_UltralightDump231Pages)->Unit(benchmark::kMillisecond);

// The baseline: the frames of one such dump, written and read back with the bare pair of library
// functions, looked up once.
void BM_UltralightDump231PagesBareExchanges(benchmark::State& state) {
    DynamicReaderLibrary library(RFIDSIM_PATH);
    if (!loadCard(library)) {
        state.SkipWithError("the simulated reader did not take the field");
        return;
    }
    RecordingLibrary recording(library);
    const TickingClock clock;
    Session session(
        recording, clock, [](auto) {}, [](std::string) {});
    if (ultralight::dumpCard(session, {}).outcome != cards::ProcedureOutcome::Complete) {
        state.SkipWithError("the dump did not read the whole card");
        return;
    }
    using Exchange = int (*)(int, int, unsigned char*);
    void* handle = dlopen(RFIDSIM_PATH, RTLD_NOW | RTLD_LOCAL);
    const auto write = handle ? reinterpret_cast<Exchange>(dlsym(handle, "hidWriteData")) : nullptr;
    const auto read = handle ? reinterpret_cast<Exchange>(dlsym(handle, "hidReadData")) : nullptr;
    if (write == nullptr || read == nullptr) {
        state.SkipWithError("cannot load " RFIDSIM_PATH);
        return;
    }
    std::array<unsigned char, 245> reply{};
    for (auto _ : state) {
        for (std::vector<unsigned char>& frame : recording.frames) {
            write(0, static_cast<int>(frame.size()), frame.data());
            read(0, static_cast<int>(reply.size()), reply.data());
            benchmark::DoNotOptimize(reply.data());
        }
    }
    dlclose(handle);
    countExchanges(state, recording.frames.size());
}
BENCHMARK(BM_UltralightDump231PagesBareExchanges)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rfid
