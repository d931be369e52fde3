#include "cli/runner.h"

#include "cli/exit_status.h"

namespace rfid::cli {

int runRequest(Session& session, const Request& request) {
    const std::string outerAddress = session.setadd;
    const ReadingState outerState = session.readingState;
    session.setadd = request.options.address.value_or(outerAddress);
    if (request.options.trace) {
        session.readingState = ReadingState::UsbDebug;
    }
    RunStatus status;
    for (int pass = 0; pass < request.options.repeat && !session.stopping(); ++pass) {
        if (pass > 0) {
            session.Delayy(request.options.intervalMs);
        }
        session.ReceivedHex.clear();
        const PassStatus own = request.pass(session);
        status.add(own.value_or(exitStatus(classifyReply(session.ReceivedHex))));
    }
    session.setadd = outerAddress;
    session.readingState = outerState;
    return status.status();
}

}  // namespace rfid::cli
