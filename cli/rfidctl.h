#pragma once

namespace rfid::cli {

// The whole program: parses the command line, runs the command against the chosen reader
// library, prints the log lines on stdout and returns the exit status.
int rfidctl(int argc, const char* const* argv);

}  // namespace rfid::cli
