#include "serial/port_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

#include "link/ending_signals.h"

namespace rfid::serial {
namespace {

constexpr std::string_view kDevFolder = "/dev/";

bool isRunning(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

std::string kindOf(mode_t mode) {
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a regular file";
}

// Who a lock file at `path` says holds the port: nobody for a missing or stale lock.
PortHold holdOf(const std::string& path) {
    const LockFile lock = readLockFile(path);
    PortHold hold;
    if (lock.state == LockFile::State::Unusable) {
        hold.unusableLock = path + " (" + lock.problem + ")";
    } else if (lock.state == LockFile::State::Read) {
        const pid_t pid = lockFilePid(lock.text);
        hold.process = pid != 0 && isRunning(pid) ? pid : 0;
    }
    return hold;
}

// What a lock file holds: the process id, the program's name and the host, as Qt's lock files
// do, so that Qt programs read the lock as held by a running program.
std::string lockText() {
    std::string program = "rfid";
    char exe[4096];
    const ssize_t size = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (size > 0) {
        const std::string path(exe, static_cast<std::size_t>(size));
        program = path.substr(path.find_last_of('/') + 1);
    }
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    return std::to_string(::getpid()) + "\n" + program + "\n" + host + "\n";
}

}  // namespace

pid_t lockFilePid(std::string_view text) {
    const std::string_view line = text.substr(0, text.find('\n'));
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return 0;
    }
    long long pid = 0;
    const auto [end, error] = std::from_chars(line.data() + first, line.data() + line.size(), pid);
    (void)end;
    return error == std::errc() && pid > 0 && pid <= INT32_MAX ? static_cast<pid_t>(pid) : 0;
}

LockFile readLockFile(const std::string& path) {
    LockFile lock;
    // Without waiting (a FIFO would block the open until a writer came) and without following
    // a link to somewhere else.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            return lock;
        }
        lock.state = LockFile::State::Unusable;
        lock.problem = errno == ELOOP ? "a symbolic link" : std::strerror(errno);
        return lock;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        lock.state = LockFile::State::Unusable;
        lock.problem = kindOf(status.st_mode);
        ::close(fd);
        return lock;
    }
    // One byte past the limit tells a file that grew after the check from one that fits.
    std::string text(kLockFileLimit + 1, '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t count = ::read(fd, text.data() + got, text.size() - got);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        got += static_cast<std::size_t>(count);
    }
    ::close(fd);
    if (got > kLockFileLimit) {
        lock.state = LockFile::State::Unusable;
        lock.problem = "larger than " + std::to_string(kLockFileLimit) + " bytes";
        return lock;
    }
    text.resize(got);
    lock.state = LockFile::State::Read;
    lock.text = std::move(text);
    return lock;
}

std::string PortHold::description() const {
    if (process != 0) {
        return "process " + std::to_string(process);
    }
    return "the lock file " + unusableLock;
}

std::vector<std::string> defaultLockFolders() {
    return {"/var/lock", "/run/lock"};
}

std::string lockFileName(std::string_view devicePath) {
    std::string name(devicePath.starts_with(kDevFolder) ? devicePath.substr(kDevFolder.size())
                                                        : devicePath);
    for (char& c : name) {
        if (c == '/') {
            c = '_';
        }
    }
    return "LCK.." + name;
}

PortHold portHold(std::string_view devicePath, const std::vector<std::string>& folders) {
    const std::string name = lockFileName(devicePath);
    for (const std::string& folder : folders) {
        if (PortHold hold = holdOf(folder + "/" + name); hold.held()) {
            return hold;
        }
    }
    return {};
}

pid_t portHolder(std::string_view devicePath, const std::vector<std::string>& folders) {
    return portHold(devicePath, folders).process;
}

PortLock::PortLock(std::string devicePath, const std::vector<std::string>& folders) {
    hold_ = portHold(devicePath, folders);
    if (hold_.held()) {
        return;
    }
    const std::string name = lockFileName(devicePath);
    const std::string text = lockText();
    for (const std::string& folder : folders) {
        const std::string path = folder + "/" + name;
        for (int attempt = 0; attempt < 2; ++attempt) {
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd >= 0) {
                const bool written =
                    ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
                ::close(fd);
                if (written) {
                    file_ = path;
                    // Left behind by a signal, the lock would name a process id that may later
                    // be another program's, and the port would show as held by it.
                    removeOnEndingSignal(file_);
                } else {
                    ::unlink(path.c_str());
                }
                return;
            }
            if (errno != EEXIST) {
                break;  // this folder cannot be written: try the next
            }
            // Another program made it in between, or it is stale.
            if ((hold_ = holdOf(path)).held()) {
                return;
            }
            ::unlink(path.c_str());
        }
    }
}

PortLock::~PortLock() {
    if (!file_.empty()) {
        ::unlink(file_.c_str());
        keepOnEndingSignal(file_);
    }
}

}  // namespace rfid::serial
