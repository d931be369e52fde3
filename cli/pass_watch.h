#pragma once
// What the program says about each pass besides its log lines (its --json objects, the line
// that tells what a silent command sent): the runner tells the watch when a pass of a command
// starts and how it ended, batch lines included.

#include <functional>
#include <string>
#include <vector>

#include "link/operation.h"

namespace rfid::cli {

struct PassWatch {
    std::function<void(const std::string& command)> started;  // "mifare read"
    std::function<void(int status)> ended;                    // the pass's exit status
    // Named fields a pass gives of its own rather than from a reply (a detection's cards).
    std::function<void(const std::vector<ReplyField>& fields)> fields;
};

// Set once by the program before it runs its command; without it, passes go unwatched.
void watchPasses(PassWatch watch);
const PassWatch& passWatch();
// Gives the watch the pass's own fields, when it takes them.
void reportPassFields(const std::vector<ReplyField>& fields);

}  // namespace rfid::cli
