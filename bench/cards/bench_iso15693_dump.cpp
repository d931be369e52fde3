// A whole-tag dump of a common ISO15693 tag (28 blocks of 4 bytes, an NDEF text record) against
// the simulated reader, beside the bare library calls of the same frames: the exchanges a dump
// takes against those it needs (the system information, the reads of blocks with their
// security bytes, as many as one reply frame holds, and the write-backs of AFI and DSFID that
// tell their locks), and what our side costs per exchange.

#include "cards/iso15693/dump.h"
#include "dump_bench.h"

namespace rfid {
namespace {

constexpr int kBlocks = 28;
constexpr std::size_t kBlockBytes = 4;
constexpr const char* kField = R"({"cards": [{"family": "iso15693",
    "uid": "E0 04 01 50 2A 6C 31 D4", "block_count": 28, "locked_blocks": [0],
    "blocks": {"0": "E1 40 0E 00", "1": "03 16 D1 01", "2": "12 54 02 65", "3": "6E 48 65 6C",
    "4": "6C 6F 2C 20", "5": "76 69 63 69", "6": "6E 69 74 79", "7": "FE 00 00 00"}}]})";

// rfidctl iso15693 dump --uid without its file: every exchange through the builders and the
// session, every block and the NDEF message described.
bench::DumpRun dumpTag(bool probeLocks) {
    return [probeLocks](Session& session) -> std::optional<int> {
        const iso15693::TagDump result = iso15693::dumpTag(
            session, {*iso15693::typedUid("E0 04 01 50 2A 6C 31 D4"), probeLocks, {}, {}, {}});
        if (result.outcome != cards::ProcedureOutcome::Complete) {
            return std::nullopt;
        }
        return result.exchanges;
    };
}

void BM_Iso15693Dump28Blocks(benchmark::State& state) {
    const bool probeLocks = state.range(0) != 0;
    bench::benchDump(state, kField, dumpTag(probeLocks));
    state.counters["exchanges_needed"] = iso15693::dumpExchanges(kBlocks, kBlockBytes, probeLocks);
}
BENCHMARK(BM_Iso15693Dump28Blocks)->ArgName("locks")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_Iso15693Dump28BlocksBareExchanges(benchmark::State& state) {
    const bool probeLocks = state.range(0) != 0;
    bench::benchBareExchanges(state, kField, dumpTag(probeLocks));
    state.counters["exchanges_needed"] = iso15693::dumpExchanges(kBlocks, kBlockBytes, probeLocks);
}
BENCHMARK(BM_Iso15693Dump28BlocksBareExchanges)
    ->ArgName("locks")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rfid
