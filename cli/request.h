#pragma once
// A parsed rfidctl command line: the options around the command and one pass of the command.

#include <functional>
#include <optional>
#include <string>

#include "cli/options.h"
#include "link/session.h"

namespace rfid::cli {

// The exit status a pass gives itself; empty when its last reply, left in session.ReceivedHex,
// decides (commands of one exchange). Commands of many exchanges, and commands refused before
// they send anything, give their own.
using PassStatus = std::optional<int>;
inline constexpr PassStatus kByLastReply = std::nullopt;

// One pass of a command against the reader.
using Pass = std::function<PassStatus(Session&)>;

struct Request {
    GlobalOptions options;
    std::string commandName;  // the first word of the command ("format", "batch", ...)
    Pass pass;
};

}  // namespace rfid::cli
