#include <ostream>

#include "cli/exit_status.h"
#include "cli/listen_command.h"

namespace rfid::cli {

// The serial line is read through POSIX terminal settings and has no Windows side yet. The
// command is still parsed as on Linux, so that --help and a batch's refusal of it are the same
// on both systems.
int runListenCommand(const CLI::App&, const GlobalOptions&, std::ostream&, std::ostream& err) {
    err << "rfidctl listen: serial ports are not available on Windows yet\n";
    return kExitUsage;
}

}  // namespace rfid::cli
