#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cli/atomic_file.h"

namespace rfid::cli {
namespace {

std::string failure(const std::string& path) {
    return "cannot write " + path + ": " + std::strerror(errno);
}

}  // namespace

std::optional<AtomicFile> AtomicFile::open(const std::string& path, std::string& error) {
    const std::filesystem::path target(path);
    if (target.filename().empty()) {
        error = "cannot write " + path + ": it names a folder";
        return std::nullopt;
    }
    // Beside the target, so that the rename stays within one file system. mkstemp makes it
    // readable by its owner only, which suits a dump that holds the card's keys.
    std::string temporary =
        (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        error = failure(path);
        return std::nullopt;
    }
    return AtomicFile(path, std::move(temporary), fd);
}

void AtomicFile::discard() {
    if (file_ >= 0) {
        ::close(static_cast<int>(file_));
        file_ = -1;
    }
    if (!temporary_.empty()) {
        std::remove(temporary_.c_str());
        temporary_.clear();
    }
}

std::string AtomicFile::commit(std::span<const std::uint8_t> bytes) {
    if (file_ < 0) {
        return "cannot write " + path_ + ": already written";
    }
    const int fd = static_cast<int>(file_);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            const std::string error = failure(path_);
            discard();
            return error;
        }
        done += static_cast<std::size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    const int syncError = errno;
    const bool closed = ::close(fd) == 0;
    file_ = -1;
    if (!synced || !closed) {
        if (!synced) {
            errno = syncError;
        }
        const std::string error = failure(path_);
        discard();
        return error;
    }
    if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
        const std::string error = failure(path_);
        discard();
        return error;
    }
    temporary_.clear();
    return {};
}

}  // namespace rfid::cli
