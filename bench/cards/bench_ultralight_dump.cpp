// A whole-card dump of the largest Ultralight-kind card (231 pages) against the simulated
// reader, beside the bare library calls of the same frames: the exchanges a dump takes against
// the reads it needs (four pages each), and what our side costs per exchange (builders, frames,
// the session, reply sorting, the description of every page and of the NDEF message).

#include "cards/ultralight/dump.h"
#include "dump_bench.h"

namespace rfid {
namespace {

constexpr int kPages = 231;
// An NDEF URI record in pages 4-9.
constexpr const char* kField = R"({"cards": [{"family": "ultralight", "page_count": 231,
    "pages": {"3": "E1 10 6D 00", "4": "03 15 D1 01", "5": "11 55 04 65", "6": "78 61 6D 70",
    "7": "6C 65 2E 63", "8": "6F 6D 2F 72", "9": "66 69 64 FE"}}]})";

// rfidctl ultralight dump without its file: every read through the builders and the session,
// each reply sorted, every page described.
std::optional<int> dump231Pages(Session& session) {
    const ultralight::DumpResult result = ultralight::dumpCard(session, {});
    if (result.outcome != cards::ProcedureOutcome::Complete) {
        return std::nullopt;
    }
    return result.exchanges;
}

void BM_UltralightDump231Pages(benchmark::State& state) {
    bench::benchDump(state, kField, dump231Pages);
    state.counters["reads_needed"] = (kPages + 3) / 4;
}
BENCHMARK(BM_UltralightDump231Pages)->Unit(benchmark::kMillisecond);

void BM_UltralightDump231PagesBareExchanges(benchmark::State& state) {
    bench::benchBareExchanges(state, kField, dump231Pages);
    state.counters["reads_needed"] = (kPages + 3) / 4;
}
BENCHMARK(BM_UltralightDump231PagesBareExchanges)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rfid
