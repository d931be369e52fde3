// A whole-card dump of an S70 against the simulated reader, beside the bare library calls of the
// same frames: the difference per exchange is what our side costs (builders, frames, the
// session, reply sorting, the words beside each block).

#include "cards/mifare/dump.h"
#include "dump_bench.h"

namespace rfid {
namespace {

// A fresh S70: the presets' third key opens every sector.
constexpr const char* kS70Field = R"({"cards": [{"family": "mifare-s70", "uid": "8C 21 D4 07"}]})";

// rfidctl mifare dump without its file: every read through the builders and the session, each
// reply sorted, every block described.
std::optional<int> dumpS70(Session& session) {
    const mifare::DumpResult result = mifare::dumpCard(session, {});
    if (result.outcome != cards::ProcedureOutcome::Complete) {
        return std::nullopt;
    }
    return result.exchanges;
}

void BM_MifareDumpS70(benchmark::State& state) {
    bench::benchDump(state, kS70Field, dumpS70);
}
BENCHMARK(BM_MifareDumpS70)->Unit(benchmark::kMillisecond);

void BM_MifareDumpS70BareExchanges(benchmark::State& state) {
    bench::benchBareExchanges(state, kS70Field, dumpS70);
}
BENCHMARK(BM_MifareDumpS70BareExchanges)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rfid
