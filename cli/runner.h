#pragma once

#include "cli/request.h"
#include "link/session.h"

namespace rfid::cli {

// Runs the request's passes with its address and tracing (each falling back to what the
// session holds), pausing with Delayy between two passes; the session's address and reading
// state are given back afterwards. Every pass starts with no reply, so the session's last reply
// is the last pass's own. A request of more than one pass reports its tally to the session at
// the end, a dump or restore counted as one operation each pass. Returns the exit status of the
// passes together (RunStatus).
int runRequest(Session& session, const Request& request);

}  // namespace rfid::cli
