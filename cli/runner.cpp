#include "cli/runner.h"

#include "cli/exit_status.h"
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
        const PassStatus own = request.pass(session);
        if (own.procedure) {
            tally.wholePass(*own.procedure);
        } else {
            tally.pass();
        }
        status.add(own.exit.value_or(exitStatus(classifyReply(session.ReceivedHex))));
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
