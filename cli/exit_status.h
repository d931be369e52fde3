#pragma once
// What rfidctl's exit status tells a script.

#include "cards/common/procedure_outcome.h"
#include "link/reply.h"

namespace rfid::cli {

inline constexpr int kExitSuccess = 0;     // the last reply had status 00
inline constexpr int kExitFailure = 1;     // the last reply had status 01
inline constexpr int kExitNoReply = 2;     // no reply, a damaged reply or a library failure
inline constexpr int kExitIncomplete = 3;  // a dump or restore left blocks unread or unwritten
inline constexpr int kExitUsage = 64;      // the command line or a batch line was wrong, or a
                                           // command was refused before it sent anything
inline constexpr int kExitOutput = 74;     // what was to be printed or saved could not be
                                           // written

int exitStatus(Outcome lastReply);
// A dump's or restore's: 0 complete, 3 incomplete, 2 no reply, 1 an error code of the reader.
int exitStatus(cards::ProcedureOutcome outcome);

// The status of several passes or batch lines: the last one's, except that a command refused
// anywhere gives 64, a dump file that could not be written gives 74 where the rest succeeded or
// left blocks undone, and a dump or restore left incomplete gives 3 where the rest succeeded,
// so that none hides behind a later success.
class RunStatus {
public:
    void add(int status);
    int status() const;

private:
    int last_ = kExitSuccess;
    bool refused_ = false;
    bool unwritten_ = false;
    bool incomplete_ = false;
};

}  // namespace rfid::cli
