#pragma once
// What rfidctl's exit status tells a script.

#include "link/reply.h"

namespace rfid::cli {

inline constexpr int kExitSuccess = 0;  // the last reply had status 00
inline constexpr int kExitFailure = 1;  // the last reply had status 01
inline constexpr int kExitNoReply = 2;  // no reply, a damaged reply or a library failure
inline constexpr int kExitUsage = 64;   // the command line or a batch line was wrong
inline constexpr int kExitOutput = 74;  // what was to be printed could not be written

int exitStatus(Outcome lastReply);

}  // namespace rfid::cli
