// Cost of one output-format operation at each layer, from the builder down to the bare library
// calls, so that the share of each layer shows side by side.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>

#include "bench/bare_simulator.h"
#include "link/clock.h"
#include "link/frame.h"
#include "link/reader_library.h"
#include "link/session.h"
#include "link/simulator_control.h"
#include "settings/output_format.h"

namespace rfid {
namespace {

// A fixed time: the stamp's cost stays in, the system clock's does not vary the figures.
class StillClock final : public Clock {
public:
    std::int64_t tickMs() const override { return 0; }
    LocalTime localTime() const override { return {2024, 3, 5, 14, 7, 9}; }
};

// The reply of a fresh simulated reader to command 83.
constexpr const char* kReadReply = "AA000A00000F0000000000000005BB";

void resetSimulator(DynamicReaderLibrary& library) {
    SimulatorControl([&library](const char* name) { return library.lookup(name); }).reset();
}

void BM_WriteOutputFormatBuilder(benchmark::State& state) {
    const OutputFormat format{"0d", true, false, true, false};
    for (auto _ : state) {
        benchmark::DoNotOptimize(writeOutputFormat(format));
    }
}
BENCHMARK(BM_WriteOutputFormatBuilder);

void BM_BuildFrame(benchmark::State& state) {
    const Operation operation = writeOutputFormat({});
    for (auto _ : state) {
        benchmark::DoNotOptimize(buildFrame(operation.command, "00"));
    }
}
BENCHMARK(BM_BuildFrame);

void BM_OutputFormatReport(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(outputFormatReport(kReadReply, "02:07:09 PM"));
    }
}
BENCHMARK(BM_OutputFormatReport);

// Builder, frame, both library calls (each loading the library by name), Delay and the report.
void BM_SessionRunOnSimulator(benchmark::State& state) {
    DynamicReaderLibrary library(RFIDSIM_PATH);
    resetSimulator(library);
    const StillClock clock;
    std::size_t lines = 0;
    Session session(
        library, clock, [](auto) {}, [&lines](std::string) { ++lines; });
    for (auto _ : state) {
        if (session.run(readOutputFormat()) != Outcome::Success) {
            state.SkipWithError("the simulated reader did not answer");
            break;
        }
    }
    state.counters["lines/op"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SessionRunOnSimulator);

// The write and read through the loader the session uses: dlopen and dlsym before each call.
void BM_LoaderCallPair(benchmark::State& state) {
    DynamicReaderLibrary library(RFIDSIM_PATH);
    resetSimulator(library);
    std::array<unsigned char, 6> frame{0xAA, 0x00, 0x01, 0x83, 0x82, 0xBB};
    std::array<unsigned char, 245> reply{};
    for (auto _ : state) {
        library.write(frame.data(), static_cast<int>(frame.size()));
        library.read(reply.data(), static_cast<int>(reply.size()));
        benchmark::DoNotOptimize(reply.data());
    }
}
BENCHMARK(BM_LoaderCallPair);

// The bare pair of library functions, looked up once.
void BM_BareLibraryCallPair(benchmark::State& state) {
    const bench::BareSimulator bare;
    if (!bare.loaded()) {
        state.SkipWithError("cannot load " RFIDSIM_PATH);
        return;
    }
    DynamicReaderLibrary library(RFIDSIM_PATH);
    resetSimulator(library);
    std::array<unsigned char, 6> frame{0xAA, 0x00, 0x01, 0x83, 0x82, 0xBB};
    std::array<unsigned char, 245> reply{};
    for (auto _ : state) {
        bare.write(0, static_cast<int>(frame.size()), frame.data());
        bare.read(0, static_cast<int>(reply.size()), reply.data());
        benchmark::DoNotOptimize(reply.data());
    }
}
BENCHMARK(BM_BareLibraryCallPair);

}  // namespace
}  // namespace rfid
