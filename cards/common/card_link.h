#pragma once
// The exchanges of a procedure that runs many card commands (a dump, a restore): each one a
// family's builder's operation, run without its log lines (--trace still shows every frame), its
// reply sorted into what the procedure's next step needs. The link remembers the card that
// answered first and stops when another one answers, so that two cards are never mixed in one
// dump or restore.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cards/common/procedure_outcome.h"
#include "link/session.h"

namespace rfid::cards {

// How the card took one command.
enum class CardAnswer {
    Done,
    WrongKey,     // the key did not open the sector (or the sector is blocked)
    Refused,      // the card was reached, but refuses this command on this block or page
    NoSuchBlock,  // the block or page lies beyond the card
    Stopped,      // anything else: the procedure cannot go on (stopReason says why)
};

// An error code of the reader that the procedure goes on after, and what it means there.
struct Refusal {
    std::string_view code;  // two hex digits, as the reply's characters 9-10
    CardAnswer answer;
};

// The card's identity in a successful reply, as the summary names the card ("8C 21 D4 07").
using CardIdentity = std::function<std::string(std::string_view reply)>;

class CardLink {
public:
    CardLink(Session& session, CardIdentity identity);

    // Runs `operation` without its report. A failure whose code is among `refusals` gives that
    // refusal's answer; any other failure, no reply or a damaged reply stops the link.
    CardAnswer exchange(const Operation& operation, const std::vector<Refusal>& refusals);

    // Runs `operation` without its report and returns the reply when it succeeded; a failure
    // neither stops the link nor names the card. For a question about the field rather than
    // the card (how many cards answer), whose reply does not carry the card's identity.
    std::optional<std::string> ask(const Operation& operation);

    // Asked before each exchange: true stops the link ("cancelled"), as Session::stopping() does.
    void cancelWhen(std::function<bool()> cancelled) { cancelled_ = std::move(cancelled); }

    // Runs `operation` without its report and says how it ended, success and failure alike (the
    // code at reply() characters 9-10): for a question whose every answer tells something, as a
    // detection's "does this block exist". No reply or a damaged reply stops the link; the card's
    // identity is not looked at.
    Outcome tell(const Operation& operation);
    bool stopped() const { return !stopReason_.empty(); }

    // Stops the link for a reason the family found in a reply it took as done.
    CardAnswer stop(std::string reason, ProcedureOutcome outcome);

    // The reply to the last exchange.
    const std::string& reply() const { return session_.ReceivedHex; }
    // The identity of the card that answered first; empty until one did.
    const std::string& identity() const { return identity_; }
    // After Stopped: why, and how the procedure ends because of it.
    const std::string& stopReason() const { return stopReason_; }
    ProcedureOutcome stopOutcome() const { return stopOutcome_; }
    int exchanges() const { return exchanges_; }

private:
    Session& session_;
    CardIdentity identityOf_;
    std::function<bool()> cancelled_;
    std::string identity_;
    std::string stopReason_;
    ProcedureOutcome stopOutcome_ = ProcedureOutcome::Complete;
    int exchanges_ = 0;
};

}  // namespace rfid::cards
