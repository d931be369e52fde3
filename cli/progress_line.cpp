#include "cli/progress_line.h"

#include <cstdio>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace rfid::cli {
namespace {

bool standardErrorIsTerminal() {
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return ::isatty(STDERR_FILENO) != 0;
#endif
}

}  // namespace

ProgressLine::ProgressLine() : terminal_(standardErrorIsTerminal()) {}

// Blanks over the rest of a longer line before, rather than an escape sequence that not every
// console knows.
void ProgressLine::show(const std::string& text) {
    if (!terminal_) {
        return;
    }
    const std::size_t blanks = width_ > text.size() ? width_ - text.size() : 0;
    std::fprintf(stderr, "\r%s%*s", text.c_str(), static_cast<int>(blanks), "");
    std::fflush(stderr);
    width_ = text.size();
}

void ProgressLine::clear() {
    if (!terminal_ || width_ == 0) {
        return;
    }
    std::fprintf(stderr, "\r%*s\r", static_cast<int>(width_), "");
    std::fflush(stderr);
    width_ = 0;
}

}  // namespace rfid::cli
