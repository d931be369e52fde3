// The detection of a field with one card of each radio standard (an S50, an identity card, an
// ISO15693 tag) against the simulated reader, beside the bare library calls of the same frames:
// the exchanges it takes against the fewest the reader's commands allow (the card number and
// block 40 for the S50, the request and the identity card number for the Type B card, the
// inventory and the system information for the tag), and what our side costs per exchange.

#include "cards/card_detection.h"
#include "dump_bench.h"

namespace rfid {
namespace {

// The fewest: read card number, read block 40; card request, identity card number; inventory,
// system information.
constexpr int kFewestExchanges = 6;
constexpr const char* kField = R"({"cards": [{"family": "mifare-s50", "uid": "C4 7E 12 9B"},
    {"family": "identity-card", "pupi": "41 30 0A 10"},
    {"family": "iso15693", "uid": "E0 04 01 50 2A 6C 31 D4"}]})";

std::optional<int> detect(Session& session) {
    const cards::Detection detection = cards::detectCards(session);
    if (detection.outcome != cards::ProcedureOutcome::Complete || detection.cards.size() != 3) {
        return std::nullopt;
    }
    return detection.exchanges;
}

void BM_DetectOneCardOfEachStandard(benchmark::State& state) {
    bench::benchDump(state, kField, detect);
    state.counters["fewest_exchanges"] = kFewestExchanges;
}
BENCHMARK(BM_DetectOneCardOfEachStandard)->Unit(benchmark::kMillisecond);

void BM_DetectOneCardOfEachStandardBareExchanges(benchmark::State& state) {
    bench::benchBareExchanges(state, kField, detect);
    state.counters["fewest_exchanges"] = kFewestExchanges;
}
BENCHMARK(BM_DetectOneCardOfEachStandardBareExchanges)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rfid
