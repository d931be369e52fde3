#pragma once
// How a procedure of many card commands (a dump, a restore) ended. The command line turns it
// into its exit status; the procedure itself knows nothing of programs.

namespace rfid::cards {

enum class ProcedureOutcome {
    Complete,    // everything meant was read or written
    Incomplete,  // some of it was not: blocks refused, sectors missing, another card answered
    NoReply,     // the reader did not answer, answered with a damaged reply, or was stopped
    Failed,      // the reader answered with an error code the procedure cannot go on after
};

}  // namespace rfid::cards
