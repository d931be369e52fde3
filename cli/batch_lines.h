#pragma once
// The command lines of a batch, read from a file or standard input a piece at a time: a UTF-8
// byte order mark at the start, blank lines and lines whose first character other than a blank
// is # are left out, a CR before the line feed is dropped, and a line longer than
// kLongestBatchLine bytes is refused as soon as it is seen, so that input without line feeds
// (/dev/zero) is not held.

#include <string>
#include <vector>

namespace rfid::cli {

// Far more than any command needs: a frame of 255 bytes written "0xAA, " takes 1530.
inline constexpr std::size_t kLongestBatchLine = 4096;

struct BatchLine {
    int number;  // from 1, counting every line of the input
    std::string text;
};

// The lines of `source` ("-": standard input). Throws CLI::ValidationError naming the source,
// or the line that is too long.
std::vector<BatchLine> readBatchLines(const std::string& source);

}  // namespace rfid::cli
