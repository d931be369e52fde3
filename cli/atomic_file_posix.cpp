#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/atomic_file.h"
#include "link/ending_signals.h"

namespace rfid::cli {
namespace {

std::string failure(const std::string& path, int code) {
    return "cannot write " + path + ": " + std::strerror(code);
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A descriptor of the program's own standard output or error when `target` is the very file
// it writes to (`-o /dev/stdout > file`): opened anew, the file would be written from its
// start, over what was already printed.
int ownStream(const struct stat& target) {
    for (const int stream : {STDOUT_FILENO, STDERR_FILENO}) {
        struct stat info {};
        if (::fstat(stream, &info) == 0 && sameFile(info, target)) {
            return ::fcntl(stream, F_DUPFD_CLOEXEC, 0);
        }
    }
    return -1;
}

// Opens a target that is no regular file. A FIFO that no program reads yet would block the
// opening until one does, so it is only checked now and opened when written (kDeferred).
constexpr std::intptr_t kDeferred = -2;

std::optional<std::intptr_t> openStraight(const std::string& path, int& code) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        code = errno;
        if (code == ENXIO && ::access(path.c_str(), W_OK) == 0) {
            return kDeferred;
        }
        return std::nullopt;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            errno = n == 0 ? EIO : errno;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::optional<AtomicFile> AtomicFile::open(const std::string& path, std::uintmax_t room,
                                           std::string& error) {
    const auto refuse = [&](int code) {
        error = failure(path, code);
        return std::nullopt;
    };
    const std::filesystem::path given(path);
    if (given.empty()) {
        return refuse(ENOENT);
    }
    if (given.filename().empty()) {
        return refuse(EISDIR);
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            return refuse(EISDIR);
        }
        if (const int stream = ownStream(info); stream >= 0) {
            return AtomicFile(path, {}, {}, stream);
        }
        if (!S_ISREG(info.st_mode)) {
            int code = 0;
            const std::optional<std::intptr_t> file = openStraight(path, code);
            if (!file) {
                return refuse(code);
            }
            return AtomicFile(path, {}, {}, *file);
        }
    } else if (errno != ENOENT) {
        return refuse(errno);
    }
    const std::optional<std::filesystem::path> target = followLinks(given);
    if (!target) {
        return refuse(ELOOP);
    }
    // The rename would replace a write-protected file as readily as any other: the user is
    // asked for the rights the file itself shows.
    if (::access(target->c_str(), F_OK) == 0 && ::access(target->c_str(), W_OK) != 0) {
        return refuse(errno);
    }
    // Beside the target, so that the rename stays within one file system. mkostemp makes it
    // readable by its owner only, which suits a dump that holds the card's keys.
    std::string temporary = temporaryStem(*target, 6).native() + "XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        refuse(code);
        if (code == EACCES || code == EPERM) {
            error += " (the file is made in its folder first, then renamed)";
        }
        return std::nullopt;
    }
    AtomicFile file(path, *target, temporary, fd);
    // Every temporary file of the run is removed should a signal end it: a dump of several
    // tags holds one for each until the last is read.
    removeOnEndingSignal(temporary);
    // The room is taken now, so that a full file system stops the work before it starts. A
    // file system that cannot set room aside is written as it comes.
    const int reserved = ::posix_fallocate(fd, 0, static_cast<off_t>(room));
    if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL) {
        return refuse(reserved);
    }
    return file;
}

void AtomicFile::discard() {
    if (file_ >= 0) {
        ::close(static_cast<int>(file_));
    }
    file_ = -1;
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        keepOnEndingSignal(temporary_.native());
        temporary_.clear();
    }
}

bool AtomicFile::replacesFile() const {
    struct stat info {};
    return !temporary_.empty() && ::stat(target_.c_str(), &info) == 0;
}

std::string AtomicFile::commit(std::span<const std::uint8_t> bytes) {
    const auto fail = [this](int code) {
        const std::string error = failure(path_, code);
        discard();
        return error;
    };
    if (file_ == kDeferred) {
        file_ = ::open(path_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (file_ < 0) {
            return fail(errno);
        }
    }
    if (file_ < 0) {
        return "cannot write " + path_ + ": already written";
    }
    const int fd = static_cast<int>(file_);
    if (!writeAll(fd, bytes)) {
        return fail(errno);
    }
    if (temporary_.empty()) {
        return {};
    }
    // The room set aside may be more than was written.
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 || ::fsync(fd) != 0) {
        return fail(errno);
    }
    file_ = -1;
    if (::close(fd) != 0) {
        return fail(errno);
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        return fail(errno);
    }
    keepOnEndingSignal(temporary_.native());
    temporary_.clear();
    return {};
}

}  // namespace rfid::cli
