#include "cli/batch_lines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <array>
#include <cerrno>
#include <cstring>

namespace rfid::cli {
namespace {

CLI::ValidationError batchError(const std::string& message) {
    return CLI::ValidationError("batch", message);
}

// Standard input, or the named file opened for reading and closed again.
class Input {
public:
    explicit Input(const std::string& source) : source_(source) {
        if (source == "-") {
            return;
        }
        fd_ = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) {
            throw batchError("cannot read " + source + ": " + std::strerror(errno));
        }
        struct stat status {};
        if (::fstat(fd_, &status) == 0 && S_ISDIR(status.st_mode)) {
            ::close(fd_);
            throw batchError("cannot read " + source + ": it is a folder");
        }
    }
    ~Input() {
        if (fd_ != STDIN_FILENO) {
            ::close(fd_);
        }
    }
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The next piece into `buffer`; 0 at the end.
    std::size_t read(std::array<char, 65536>& buffer) {
        for (;;) {
            const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
            if (got >= 0) {
                return static_cast<std::size_t>(got);
            }
            if (errno != EINTR) {
                throw batchError("cannot read " + source_ + ": " + std::strerror(errno));
            }
        }
    }

private:
    const std::string& source_;
    int fd_ = STDIN_FILENO;
};

class Lines {
public:
    void add(std::string line) {
        ++number_;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        checkLength(line.size(), number_);
        const std::size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line[first] != '#') {
            lines_.push_back({number_, std::move(line)});
        }
    }

    // The start of the next line, still being read: it may hold one byte more, the CR before
    // its line feed.
    void checkStart(std::size_t bytes) const {
        if (bytes > kLongestBatchLine + 1) {
            checkLength(bytes, number_ + 1);
        }
    }

    std::vector<BatchLine> take() { return std::move(lines_); }

private:
    static void checkLength(std::size_t bytes, int number) {
        if (bytes > kLongestBatchLine) {
            throw batchError("line " + std::to_string(number) + ": longer than " +
                             std::to_string(kLongestBatchLine) + " bytes");
        }
    }

    int number_ = 0;
    std::vector<BatchLine> lines_;
};

}  // namespace

std::vector<BatchLine> readBatchLines(const std::string& source) {
    Input input(source);
    Lines lines;
    std::string line;
    std::array<char, 65536> buffer;
    while (const std::size_t got = input.read(buffer)) {
        const std::string_view piece(buffer.data(), got);
        std::size_t start = 0;
        for (std::size_t end = piece.find('\n'); end != std::string_view::npos;
             start = end + 1, end = piece.find('\n', start)) {
            line.append(piece.substr(start, end - start));
            lines.add(std::move(line));
            line.clear();
        }
        line.append(piece.substr(start));
        lines.checkStart(line.size());
    }
    if (!line.empty()) {
        lines.add(std::move(line));
    }
    return lines.take();
}

}  // namespace rfid::cli
