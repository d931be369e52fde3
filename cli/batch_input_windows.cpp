#include <fcntl.h>
#include <io.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>

#include "cli/batch_input.h"
#include "link/utf8_path.h"

namespace rfid::cli {
namespace {

constexpr int kStandardInput = 0;

CLI::ValidationError cannotRead(const std::string& source, const std::string& reason) {
    return CLI::ValidationError("batch", "cannot read " + source + ": " + reason);
}

}  // namespace

// The C runtime's calls rather than the system's: they report through errno, so the reasons
// read as on Linux ("No such file or directory"). Standard input is in binary mode (main), so a
// CR or a Ctrl+Z byte arrives as it was sent.
BatchInput::BatchInput(const std::string& source) : source_(source), fd_(kStandardInput) {
    if (source == "-") {
        return;
    }
    // Windows does not open a folder as a file at all ("Permission denied"): it is told apart
    // first.
    const std::filesystem::path path = pathFromUtf8(source);
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) {
        throw cannotRead(source, "it is a folder");
    }
    fd_ = ::_wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd_ < 0) {
        throw cannotRead(source, std::strerror(errno));
    }
}

BatchInput::~BatchInput() {
    if (fd_ != kStandardInput) {
        ::_close(fd_);
    }
}

std::size_t BatchInput::read(char* buffer, std::size_t size) {
    const int got =
        ::_read(fd_, buffer, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
    if (got < 0) {
        throw cannotRead(source_, std::strerror(errno));
    }
    return static_cast<std::size_t>(got);
}

}  // namespace rfid::cli
