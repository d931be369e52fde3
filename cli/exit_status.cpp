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

}  // namespace rfid::cli
