#pragma once
// A line of progress on standard error, rewritten in place as work goes on, for an operator
// watching a terminal; when standard error is a file or a pipe it shows nothing, so that logs
// and scripts get none of it.

#include <cstddef>
#include <string>

namespace rfid::cli {

class ProgressLine {
public:
    ProgressLine();
    ~ProgressLine() { clear(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    bool shown() const { return terminal_; }
    // Replaces the line with `text` (one line, no control characters).
    void show(const std::string& text);
    // Blanks the line, so that other output starts at the line's beginning.
    void clear();

private:
    bool terminal_;
    std::size_t width_ = 0;  // of the text shown now
};

}  // namespace rfid::cli
