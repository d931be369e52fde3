#pragma once
// Runs the built rfidctl as a separate process and collects what it printed.

#include <map>
#include <string>
#include <vector>

namespace rfid::testing {

struct ProgramRun {
    int status = -1;  // exit status; -1 when it did not exit normally
    std::string out;
    std::string err;
};

// Where the program's standard output goes.
enum class Output {
    Collected,  // into ProgramRun::out
    Full,       // /dev/full: every write fails with "no space left"
    Closed,     // nowhere: the descriptor is closed
};

// `input` goes to its standard input. RFID_READER_LIBRARY is unset unless `environment` sets it.
ProgramRun runRfidctl(const std::vector<std::string>& args, const std::string& input = {},
                      const std::map<std::string, std::string>& environment = {},
                      Output output = Output::Collected);

// rfidctl held mid-work: its standard output is a pipe nobody reads, which its lines fill until
// they block it. For a signal to end it there.
struct HeldRun {
    int pid = -1;
    int out = -1;  // the pipe's end to read, closed by ended()
    // Whether `bytes` waited in the pipe before the program wrote no more.
    bool filled = false;
    // Sends `signal`, waits for the end and says whether the signal ended it.
    bool endedBy(int signal);
};
HeldRun startRfidctlHeld(const std::vector<std::string>& args, int bytes);

// The lines of `out` (the last line break ends the last line), each "hh:mm:ss AM/PM" time
// stamp replaced by "<T>".
std::vector<std::string> shownLines(const std::string& out);

}  // namespace rfid::testing
