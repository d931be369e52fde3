#pragma once
// A parsed rfidctl command line: the options around the command and one pass of the command.

#include <functional>
#include <string>

#include "cli/options.h"
#include "link/session.h"

namespace rfid::cli {

// One pass of a command against the reader; its outcome is left in session.ReceivedHex.
using Pass = std::function<void(Session&)>;

struct Request {
    GlobalOptions options;
    std::string commandName;  // the first word of the command ("format", "batch", ...)
    Pass pass;
};

}  // namespace rfid::cli
