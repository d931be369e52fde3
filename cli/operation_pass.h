#pragma once
// The pass of a command of one exchange: the builder's operation run with its page's report,
// the exit status taken from its reply.

#include "cli/request.h"
#include "link/operation.h"

namespace rfid::cli {

inline Pass operationPass(Operation operation) {
    return [operation = std::move(operation)](Session& session) {
        session.run(operation);
        return kByLastReply;
    };
}

}  // namespace rfid::cli
