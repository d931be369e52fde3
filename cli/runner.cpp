#include "cli/runner.h"

namespace rfid::cli {

void runRequest(Session& session, const Request& request) {
    const std::string outerAddress = session.setadd;
    const ReadingState outerState = session.readingState;
    session.setadd = request.options.address.value_or(outerAddress);
    if (request.options.trace) {
        session.readingState = ReadingState::UsbDebug;
    }
    for (int pass = 0; pass < request.options.repeat && !session.stopping(); ++pass) {
        if (pass > 0) {
            session.Delayy(request.options.intervalMs);
        }
        session.ReceivedHex.clear();
        request.pass(session);
    }
    session.setadd = outerAddress;
    session.readingState = outerState;
}

}  // namespace rfid::cli
