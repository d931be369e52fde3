#pragma once
// What every family's dump benchmark shares: the dump run against the simulated reader through
// the builders and the session, and the baseline that replays the very frames of one such dump
// with the bare pair of library functions, looked up once. Each reports the exchanges of one
// dump, exchanges per second and the time per exchange.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <functional>
#include <optional>

#include "link/session.h"

namespace rfid::bench {

// One whole dump on the session: its exchanges, or nothing when it did not read the whole card.
using DumpRun = std::function<std::optional<int>(Session& session)>;

// The dump of the card `field` describes (the simulator's field description), run again and
// again, every line it prints made and dropped.
void benchDump(benchmark::State& state, const char* field, const DumpRun& dump);

// The baseline: one dump recorded, then its frames written and read back bare.
void benchBareExchanges(benchmark::State& state, const char* field, const DumpRun& dump);

// exchanges, exchanges/s and per_exchange for `exchanges` exchanges an iteration.
void countExchanges(benchmark::State& state, std::size_t exchanges);

}  // namespace rfid::bench
