#pragma once
// The status of a pass that runs a procedure of many exchanges (a dump, a restore): its exit
// status, and the one outcome a tally of passes counts for the whole procedure.

#include "cards/common/procedure_outcome.h"
#include "cli/exit_status.h"
#include "cli/request.h"

namespace rfid::cli {

// An incomplete procedure counts among the failures with the reader's refusals (status 01):
// what it left undone, the card refused.
inline Outcome tallied(cards::ProcedureOutcome outcome) {
    switch (outcome) {
        case cards::ProcedureOutcome::Complete:
            return Outcome::Success;
        case cards::ProcedureOutcome::Incomplete:
        case cards::ProcedureOutcome::Failed:
            return Outcome::Failure;
        case cards::ProcedureOutcome::NoReply:
            break;
    }
    return Outcome::NoReply;
}

inline PassStatus procedureStatus(cards::ProcedureOutcome outcome) {
    return {exitStatus(outcome), tallied(outcome)};
}

}  // namespace rfid::cli
