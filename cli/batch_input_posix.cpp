#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>

#include "cli/batch_input.h"

namespace rfid::cli {
namespace {

CLI::ValidationError cannotRead(const std::string& source, const std::string& reason) {
    return CLI::ValidationError("batch", "cannot read " + source + ": " + reason);
}

}  // namespace

BatchInput::BatchInput(const std::string& source) : source_(source), fd_(STDIN_FILENO) {
    if (source == "-") {
        return;
    }
    fd_ = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        throw cannotRead(source, std::strerror(errno));
    }
    struct stat status {};
    if (::fstat(fd_, &status) == 0 && S_ISDIR(status.st_mode)) {
        ::close(fd_);
        throw cannotRead(source, "it is a folder");
    }
}

BatchInput::~BatchInput() {
    if (fd_ != STDIN_FILENO) {
        ::close(fd_);
    }
}

std::size_t BatchInput::read(char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, size);
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            throw cannotRead(source_, std::strerror(errno));
        }
    }
}

}  // namespace rfid::cli
