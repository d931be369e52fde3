/*
 * Plays the device side of a serial line on a pseudo-terminal pair. open() creates the pair, sets
 * the program's end to raw and closes it again, which leaves the pair hung up until a program
 * opens it. That hang-up is the one signal the rest works from: programListens() polls for it, the
 * two waits repeat that poll, and sending and pausing give up once it shows. sendPaced() sends
 * through sendBurst() byte by byte, so both share its handling of a full line.
 */
#include "sim/serial/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace rfidsim::serial {
namespace {

using Clock = std::chrono::steady_clock;
// The time between two looks for a hang-up, and so roughly how late an opening or closing is
// noticed.
constexpr auto kLook = std::chrono::milliseconds(5);

}  // namespace

std::unique_ptr<PseudoTerminal> PseudoTerminal::open(std::string* error) {
    // Non-blocking, so that a full line makes write fail with EAGAIN instead of holding sendBurst
    // where it could not notice the program closing. O_NOCTTY keeps the terminal from becoming
    // this process's controlling one.
    const int reader = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (reader < 0 || ::grantpt(reader) != 0 || ::unlockpt(reader) != 0) {
        *error = std::strerror(errno);
        // The error text is taken before this close, which may change errno.
        if (reader >= 0) {
            ::close(reader);
        }
        return nullptr;
    }
    // Copied at once, because ptsname returns a static buffer that a later call may overwrite.
    const std::string path = ::ptsname(reader);
    // The program's end passes bytes through unchanged from the start: a program that sets its
    // own line settings only after opening must not see the first bytes echoed or cooked. The
    // settings stay with the pair; closing the end again makes the reader's side see a hang-up
    // until a program opens it.
    const int program = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios settings{};
    if (program < 0 || ::tcgetattr(program, &settings) != 0) {
        *error = std::strerror(errno);
        ::close(reader);
        return nullptr;
    }
    ::cfmakeraw(&settings);
    ::tcsetattr(program, TCSANOW, &settings);
    ::close(program);
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<PseudoTerminal>(new PseudoTerminal(reader, path));
}

PseudoTerminal::PseudoTerminal(int reader, std::string path)
    : reader_(reader), path_(std::move(path)) {}

PseudoTerminal::~PseudoTerminal() {
    ::close(reader_);
}

bool PseudoTerminal::programListens() const {
    // No events are asked for, since poll reports POLLHUP regardless; the timeout of 0 makes this
    // a look and not a wait.
    pollfd state{reader_, 0, 0};
    ::poll(&state, 1, 0);
    return (state.revents & POLLHUP) == 0;
}

void PseudoTerminal::waitForProgram() const {
    while (!programListens()) {
        std::this_thread::sleep_for(kLook);
    }
}

void PseudoTerminal::waitUntilProgramCloses() const {
    while (programListens()) {
        std::this_thread::sleep_for(kLook);
    }
}

// At 9600 baud a byte takes 10 / 9600 s, about 1.04 ms. `baud` must be above 0.
bool PseudoTerminal::sendPaced(const std::vector<std::uint8_t>& bytes, int baud) const {
    const auto byteTime =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(10.0 / baud));
    const Clock::time_point start = Clock::now();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Due times count from the start and not from the byte before, so oversleeping does not
        // add up: a late byte goes out at once and the next is due on the original schedule.
        std::this_thread::sleep_until(start + byteTime * static_cast<long>(i));
        if (!sendBurst({bytes[i]})) {
            return false;
        }
    }
    return true;
}

bool PseudoTerminal::sendBurst(const std::vector<std::uint8_t>& bytes) const {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        if (!programListens()) {
            return false;
        }
        // write may take just a part, so `sent` moves on by what was taken. A true result means
        // the system has the bytes, not that the program has read them.
        const ssize_t count = ::write(reader_, bytes.data() + sent, bytes.size() - sent);
        if (count > 0) {
            sent += static_cast<std::size_t>(count);
        } else if (errno == EAGAIN) {
            // Waits for room, but at most 50 ms, so that the loop comes back to look whether the
            // program is still there.
            pollfd room{reader_, POLLOUT, 0};
            ::poll(&room, 1, 50);
        } else if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

bool PseudoTerminal::pause(int ms) const {
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
        if (!programListens()) {
            return false;
        }
        // Sleeps in slices of 5 ms, the last one shortened to the time left: 12 ms become about 5,
        // 5 and 2.
        std::this_thread::sleep_for(std::min<Clock::duration>(kLook, end - Clock::now()));
    }
    return programListens();
}

}  // namespace rfidsim::serial
