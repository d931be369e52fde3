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

std::vector<std::string> defaultLockFolders();

// Any user may write into the lock folders, so a lock file is outside input: only a small
// regular file is read, and never more than kLockFileLimit bytes of it. Anything else in its
// place (a FIFO, a device, a link, a huge file) marks the port as held, since this program cannot
// tell what it means and must not wait on it.
inline constexpr std::size_t kLockFileLimit = 1024;

// The process id that starts the first line of a lock file's text (after blanks); 0 when there
// is none.
pid_t lockFilePid(std::string_view text);

// A lock file read without waiting: absent, read whole, or unusable, with the reason.
struct LockFile {
    enum class State { Absent, Read, Unusable };
    State state = State::Absent;
    std::string text;     // when read
    std::string problem;  // when unusable: "a FIFO", "larger than 1024 bytes"
};
LockFile readLockFile(const std::string& path);

// Who holds a port: a live process, or a lock file that is no lock file this program can read.
struct PortHold {
    pid_t process = 0;
    std::string unusableLock;  // "/run/lock/LCK..ttyUSB0 (a FIFO)"
    bool held() const { return process != 0 || !unusableLock.empty(); }
    // "process 1234", "the lock file /run/lock/LCK..ttyUSB0 (a FIFO)"
    std::string description() const;
};
PortHold portHold(std::string_view devicePath,
                  const std::vector<std::string>& folders = defaultLockFolders());

// Where lock files are looked for and made, in this order.
std::vector<std::string> defaultLockFolders();

// "LCK..ttyUSB0" for /dev/ttyUSB0, "LCK..pts_3" for /dev/pts/3.
std::string lockFileName(std::string_view devicePath);

// The live process that holds the port by a lock file in one of `folders`; 0 when none does
// (nor when an unusable lock file holds it: see portHold).
pid_t portHolder(std::string_view devicePath,
                 const std::vector<std::string>& folders = defaultLockFolders());

// Holds a port by a lock file for as long as it lives, and removes the file at the end, or when
// a signal ends the program (link/ending_signals.h). The lock is refused only when a live
// process holds the port; a stale lock is replaced, and where
// no lock folder can be written the port is simply not marked (the exclusive open still keeps
// other programs out).
class PortLock {
public:
    explicit PortLock(std::string devicePath,
                      const std::vector<std::string>& folders = defaultLockFolders());
    ~PortLock();
    PortLock(const PortLock&) = delete;
    PortLock& operator=(const PortLock&) = delete;

    bool taken() const { return !hold_.held(); }
    // The process that holds the port when the lock was refused (it may be this one); 0 when
    // an unusable lock file does.
    pid_t holder() const { return hold_.process; }
    const PortHold& hold() const { return hold_; }

private:
    std::string file_;  // the file made; empty when none was
    PortHold hold_;
};

}  // namespace rfid::serial
