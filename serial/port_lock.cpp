#include "serial/port_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <string>

namespace rfid::serial {
namespace {

constexpr std::string_view kDevFolder = "/dev/";

// The first number on the file's first line; 0 when there is none.
pid_t lockFilePid(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    if (!file || !std::getline(file, line)) {
        return 0;
    }
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return 0;
    }
    long pid = 0;
    const auto [end, error] = std::from_chars(line.data() + first, line.data() + line.size(), pid);
    (void)end;
    return error == std::errc() && pid > 0 && pid <= INT32_MAX ? static_cast<pid_t>(pid) : 0;
}

bool isRunning(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// The live process named in `path`; 0 for a missing, unreadable or stale lock.
pid_t liveHolder(const std::string& path) {
    const pid_t pid = lockFilePid(path);
    return pid != 0 && isRunning(pid) ? pid : 0;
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

pid_t portHolder(std::string_view devicePath, const std::vector<std::string>& folders) {
    const std::string name = lockFileName(devicePath);
    for (const std::string& folder : folders) {
        if (const pid_t pid = liveHolder(folder + "/" + name)) {
            return pid;
        }
    }
    return 0;
}

PortLock::PortLock(std::string devicePath, const std::vector<std::string>& folders) {
    holder_ = portHolder(devicePath, folders);
    if (holder_ != 0) {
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
                } else {
                    ::unlink(path.c_str());
                }
                return;
            }
            if (errno != EEXIST) {
                break;  // this folder cannot be written: try the next
            }
            // Another program made it in between, or it is stale.
            if ((holder_ = liveHolder(path)) != 0) {
                return;
            }
            ::unlink(path.c_str());
        }
    }
}

PortLock::~PortLock() {
    if (!file_.empty()) {
        ::unlink(file_.c_str());
    }
}

}  // namespace rfid::serial
