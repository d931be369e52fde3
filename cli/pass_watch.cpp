#include "cli/pass_watch.h"

namespace rfid::cli {
namespace {

PassWatch& watch() {
    static PassWatch set;
    return set;
}

}  // namespace

void watchPasses(PassWatch set) {
    watch() = std::move(set);
}

const PassWatch& passWatch() {
    return watch();
}

void reportPassFields(const std::vector<ReplyField>& fields) {
    if (watch().fields) {
        watch().fields(fields);
    }
}

}  // namespace rfid::cli
