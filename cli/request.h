#pragma once
// A parsed rfidctl command line: the options around the command and one pass of the command.

#include <functional>
#include <optional>
#include <string>

#include "cli/options.h"
#include "link/reply.h"
#include "link/session.h"

namespace rfid::cli {

// What a pass gives the runner. Built from a number, the pass's own exit status, or from
// kByLastReply.
struct PassStatus {
    constexpr PassStatus(std::nullopt_t) {}
    constexpr PassStatus(int status) : exit(status) {}
    constexpr PassStatus(int status, std::optional<Outcome> whole)
        : exit(status), procedure(whole) {}

    // Empty when the pass's last reply, left in session.ReceivedHex, decides (commands of one
    // exchange). Commands of many exchanges, and commands refused before they send anything,
    // give their own.
    std::optional<int> exit;
    // For a procedure of many exchanges that ran (a dump, a restore): how it ended, which a
    // tally of passes counts as the pass's one operation in place of the exchanges it ran.
    std::optional<Outcome> procedure;
};
inline constexpr PassStatus kByLastReply = std::nullopt;

// One pass of a command against the reader.
using Pass = std::function<PassStatus(Session&)>;

struct Request {
    GlobalOptions options;
    std::string commandName;  // the first word of the command ("format", "batch", ...)
    std::string commandPath;  // its words down to the last subcommand ("mifare read")
    Pass pass;
};

}  // namespace rfid::cli
