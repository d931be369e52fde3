#include "cli/exit_status.h"

namespace rfid::cli {

int exitStatus(Outcome lastReply) {
    switch (lastReply) {
        case Outcome::Success:
            return kExitSuccess;
        case Outcome::Failure:
            return kExitFailure;
        case Outcome::NoReply:
        case Outcome::Damaged:
            break;
    }
    return kExitNoReply;
}

int exitStatus(cards::ProcedureOutcome outcome) {
    switch (outcome) {
        case cards::ProcedureOutcome::Complete:
            return kExitSuccess;
        case cards::ProcedureOutcome::Incomplete:
            return kExitIncomplete;
        case cards::ProcedureOutcome::Failed:
            return kExitFailure;
        case cards::ProcedureOutcome::NoReply:
            break;
    }
    return kExitNoReply;
}

void RunStatus::add(int status) {
    last_ = status;
    refused_ = refused_ || status == kExitUsage;
    unwritten_ = unwritten_ || status == kExitOutput;
    incomplete_ = incomplete_ || status == kExitIncomplete;
}

int RunStatus::status() const {
    if (refused_) {
        return kExitUsage;
    }
    if (unwritten_ && (last_ == kExitSuccess || last_ == kExitIncomplete)) {
        return kExitOutput;
    }
    if (incomplete_ && last_ == kExitSuccess) {
        return kExitIncomplete;
    }
    return last_;
}

}  // namespace rfid::cli
