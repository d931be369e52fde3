#pragma once
// Files that must not outlive the program: a dump's temporary file, a serial port's lock file.
// A signal that ends the program (SIGINT, SIGTERM, SIGHUP, or SIGPIPE from a reader of its
// output that went away) would leave them behind; marked here, they are removed first and the
// program then ends by the signal as it would have. A signal the program was started to ignore
// (nohup, a background job) stays ignored, and one with a handler of its own keeps it: that
// handler ends the program in order, and the file with it. POSIX systems only.

#include <cstddef>
#include <string>

namespace rfid {

// Far more than one program holds at once: a dump of every tag one inventory finds writes a
// file each.
inline constexpr std::size_t kMostRemovedOnSignal = 32;

// Marks the file at `path` for removal should an ending signal come. False when it cannot be:
// kMostRemovedOnSignal files are marked already, or the path is longer than PATH_MAX.
bool removeOnEndingSignal(const std::string& path);

// Takes the mark off the file at `path` (it was renamed, removed, or is to stay). Safe from any
// thread, as is the marking.
void keepOnEndingSignal(const std::string& path);

}  // namespace rfid
