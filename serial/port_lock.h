#pragma once
// Lock files that mark a serial port as held, in the form serial programs share (Qt's serial
// port, minicom, the UUCP tools): a file LCK..<name> in the lock folder whose first line is the
// holder's process id, <name> being the device path without "/dev/", each "/" written as "_".
// A lock whose process is gone is stale and counts for nothing.

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace rfid::serial {

// Where lock files are looked for and made, in this order.
std::vector<std::string> defaultLockFolders();

// "LCK..ttyUSB0" for /dev/ttyUSB0, "LCK..pts_3" for /dev/pts/3.
std::string lockFileName(std::string_view devicePath);

// The live process that holds the port by a lock file in one of `folders`; 0 when none does.
pid_t portHolder(std::string_view devicePath,
                 const std::vector<std::string>& folders = defaultLockFolders());

// Holds a port by a lock file for as long as it lives, and removes the file at the end. The
// lock is refused only when a live process holds the port; a stale lock is replaced, and where
// no lock folder can be written the port is simply not marked (the exclusive open still keeps
// other programs out).
class PortLock {
public:
    explicit PortLock(std::string devicePath,
                      const std::vector<std::string>& folders = defaultLockFolders());
    ~PortLock();
    PortLock(const PortLock&) = delete;
    PortLock& operator=(const PortLock&) = delete;

    bool taken() const { return holder_ == 0; }
    // The process that holds the port when the lock was refused (it may be this one).
    pid_t holder() const { return holder_; }

private:
    std::string file_;  // the file made; empty when none was
    pid_t holder_ = 0;
};

}  // namespace rfid::serial
