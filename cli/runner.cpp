#include "cli/runner.h"

#include "cli/exit_status.h"
#include "cli/pass_watch.h"
#include "link/loop_tally.h"

namespace rfid::cli {

int runRequest(Session& session, const Request& request) {
    const std::string outerAddress = session.setadd;
    const ReadingState outerState = session.readingState;
    session.setadd = request.options.address.value_or(outerAddress);
    if (request.options.trace) {
        session.readingState = ReadingState::UsbDebug;
    }
    RunStatus status;
    LoopTally tally(session);
    for (int pass = 0; pass < request.options.repeat && !session.stopping(); ++pass) {
        if (pass > 0) {
            session.Delayy(request.options.intervalMs);
        }
        session.ReceivedHex.clear();
        const PassWatch& watch = passWatch();
        if (watch.started) {
            watch.started(request.commandPath);
        }
        const PassStatus own = request.pass(session);
        if (own.procedure) {
            tally.wholePass(*own.procedure);
        } else {
            tally.pass();
        }
        const int passStatus = own.exit.value_or(exitStatus(classifyReply(session.ReceivedHex)));
        if (watch.ended) {
            watch.ended(passStatus);
        }
        status.add(passStatus);
    }
    // A stopped session (a library that cannot be loaded) ran nothing worth a tally.
    if (request.options.repeat > 1 && !session.stopping()) {
        session.reportLoopStatistics(tally.statistics());
    }
    session.setadd = outerAddress;
    session.readingState = outerState;
    return status.status();
}

}  // namespace rfid::cli
