#include "cli/batch_lines.h"

#include <CLI/CLI.hpp>
#include <array>

#include "cli/batch_input.h"

namespace rfid::cli {
namespace {

CLI::ValidationError batchError(const std::string& message) {
    return CLI::ValidationError("batch", message);
}

// Editors on Windows start a UTF-8 file with one; it is no part of the first command.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

class Lines {
public:
    void add(std::string line) {
        ++number_;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        checkLength(line.size(), number_);
        if (number_ == 1 && line.starts_with(kByteOrderMark)) {
            line.erase(0, kByteOrderMark.size());
        }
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
    BatchInput input(source);
    Lines lines;
    std::string line;
    std::array<char, 65536> buffer;
    while (const std::size_t got = input.read(buffer.data(), buffer.size())) {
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
