#include "cards/common/card_link.h"

#include "link/falsereason.h"
#include "link/reply.h"

namespace rfid::cards {
namespace {

// The builder's operation with its report and fields left out: a procedure prints its own
// lines.
Operation quiet(Operation operation) {
    operation.wholeReport = [](std::string_view, std::string_view) {
        return std::vector<std::string>{};
    };
    operation.fields = nullptr;
    return operation;
}

}  // namespace

CardLink::CardLink(Session& session, CardIdentity identity)
    : session_(session), identityOf_(std::move(identity)) {}

CardAnswer CardLink::exchange(const Operation& operation, const std::vector<Refusal>& refusals) {
    const Outcome outcome = tell(operation);
    const std::string& reply = session_.ReceivedHex;
    switch (outcome) {
        case Outcome::NoReply:
        case Outcome::Damaged:
            return CardAnswer::Stopped;
        case Outcome::Failure: {
            const std::string code = chars(reply, 9, 10);
            for (const Refusal& refusal : refusals) {
                if (code == refusal.code) {
                    return refusal.answer;
                }
            }
            return stop("the reader answered " + code + " " + falsereason(code),
                        ProcedureOutcome::Failed);
        }
        case Outcome::Success:
            break;
    }
    const std::string identity = identityOf_(reply);
    if (identity_.empty()) {
        identity_ = identity;
    } else if (identity != identity_) {
        return stop("another card (UID " + identity + ") answered in place of UID " + identity_ +
                        ": keep one card in the field",
                    ProcedureOutcome::Incomplete);
    }
    return CardAnswer::Done;
}

std::optional<std::string> CardLink::ask(const Operation& operation) {
    if (session_.stopping() || (cancelled_ && cancelled_())) {
        return std::nullopt;
    }
    ++exchanges_;
    if (session_.run(quiet(operation)) != Outcome::Success) {
        return std::nullopt;
    }
    return session_.ReceivedHex;
}

Outcome CardLink::tell(const Operation& operation) {
    if (session_.stopping() || (cancelled_ && cancelled_())) {
        stop(session_.stopping() ? "stopped" : "cancelled", ProcedureOutcome::NoReply);
        return Outcome::NoReply;
    }
    ++exchanges_;
    const Outcome outcome = session_.run(quiet(operation));
    if (outcome == Outcome::NoReply) {
        stop("the reader did not answer", ProcedureOutcome::NoReply);
    } else if (outcome == Outcome::Damaged) {
        stop("the reply was damaged (status " + chars(session_.ReceivedHex, 7, 8) + ")",
             ProcedureOutcome::NoReply);
    }
    return outcome;
}

CardAnswer CardLink::stop(std::string reason, ProcedureOutcome outcome) {
    stopReason_ = std::move(reason);
    stopOutcome_ = outcome;
    return CardAnswer::Stopped;
}

}  // namespace rfid::cards
