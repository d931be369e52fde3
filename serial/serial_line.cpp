#include "serial/serial_line.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace rfid::serial {
namespace {

constexpr std::string_view kDevFolder = "/dev/";

std::optional<speed_t> speedOf(int rate) {
    switch (rate) {
        case 9600:
            return B9600;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        case 57600:
            return B57600;
        case 115200:
            return B115200;
        default:
            return std::nullopt;
    }
}

std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Terminals that are no serial line, though they answer as terminals do: the controlling
// terminal, the console, the pseudo-terminal multiplexer (opening it makes a new terminal), and
// the virtual consoles.
std::optional<std::string> notASerialLine(dev_t device) {
    const unsigned int kind = major(device);
    const unsigned int number = minor(device);
    if (kind == 5 && number == 0) {
        return "it is the controlling terminal, not a serial port";
    }
    if (kind == 5 && number == 1) {
        return "it is the system console, not a serial port";
    }
    if (kind == 5 && number == 2) {
        return "it is the pseudo-terminal multiplexer, not a serial port";
    }
    if (kind == 4 && number < 64) {
        return "it is a virtual console, not a serial port";
    }
    return std::nullopt;
}

bool configure(int fd, speed_t speed) {
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0) {
        return false;
    }
    ::cfmakeraw(&settings);
    settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    settings.c_cflag |= CS8 | CLOCAL | CREAD;
    settings.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK | IGNPAR | PARMRK);
    // A read waits for one byte at least, so that 0 from read means the port is gone.
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    return ::cfsetispeed(&settings, speed) == 0 && ::cfsetospeed(&settings, speed) == 0 &&
           ::tcsetattr(fd, TCSANOW, &settings) == 0;
}

std::string openFailure(int error) {
    switch (error) {
        case ENOENT:
        case ENXIO:
        case ENODEV:
            return "no such port";
        case EBUSY:
            return "in use by another program";
        case EACCES:
        case EPERM:
            return "no permission (serial ports usually belong to the group dialout)";
        default:
            return std::strerror(error);
    }
}

}  // namespace

std::string reasonLead(std::string_view reason) {
    // By how each reason above starts or ends: the words after may name a process or a rate.
    if (reason == "no such port") {
        return "串口不存在";
    }
    if (reason.starts_with("in use by another program")) {
        return "串口已被其他程序占用";
    }
    if (reason.starts_with("no permission")) {
        return "没有使用串口的权限";
    }
    if (reason.ends_with("not a serial port")) {
        return "不是串口";
    }
    if (reason.ends_with(" baud is not a rate the reader offers")) {
        return "读写器不支持这个波特率";
    }
    if (reason == "the device or the other end went away") {
        return "设备已拔出或对方已关闭";
    }
    return "系统报告";
}

std::string devicePath(std::string_view name) {
    return name.starts_with('/') ? std::string(name) : std::string(kDevFolder) + std::string(name);
}

std::unique_ptr<SerialLine> SerialLine::open(const std::string& path, int baudRate,
                                             std::string* error) {
    const std::optional<speed_t> speed = speedOf(baudRate);
    if (!speed) {
        *error = std::to_string(baudRate) + " baud is not a rate the reader offers";
        return nullptr;
    }
    // The lock names the device itself, so that a link to it and its own name cannot give the
    // port two readers.
    char resolved[PATH_MAX];
    const std::string device = ::realpath(path.c_str(), resolved) != nullptr ? resolved : path;
    struct stat status {};
    if (::stat(device.c_str(), &status) == 0 && S_ISCHR(status.st_mode)) {
        if (std::optional<std::string> refusal = notASerialLine(status.st_rdev)) {
            *error = std::move(*refusal);
            return nullptr;
        }
    }
    // A port another program holds open already has DTR raised, so opening it to learn that
    // it is held changes nothing on the line.
    const int fd = ::open(device.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = openFailure(errno);
        return nullptr;
    }
    if (!::isatty(fd) || ::fstat(fd, &status) != 0) {
        *error = "not a serial port";
        ::close(fd);
        return nullptr;
    }
    if (std::optional<std::string> refusal = notASerialLine(status.st_rdev)) {
        *error = std::move(*refusal);
        ::close(fd);
        return nullptr;
    }
    auto lock = std::make_unique<PortLock>(device);
    if (!lock->taken()) {
        *error = "in use by another program (" + lock->hold().description() + ")";
        ::close(fd);
        return nullptr;
    }
    // Left as it was found when the port is let go of.
    termios found{};
    if (::tcgetattr(fd, &found) != 0 || !configure(fd, *speed)) {
        *error = "not a serial port";
        ::close(fd);
        return nullptr;
    }
    ::ioctl(fd, TIOCEXCL);
    // Pseudo-terminals have no modem lines; the call fails there and that is fine.
    int lines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(fd, TIOCMBIS, &lines);

    int wake[2];
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        *error = std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<SerialLine>(
        new SerialLine(fd, wake[0], wake[1], std::move(lock), found));
}

SerialLine::SerialLine(int fd, int wakeRead, int wakeWrite, std::unique_ptr<PortLock> lock,
                       const termios& found)
    : fd_(fd), wakeRead_(wakeRead), wakeWrite_(wakeWrite), lock_(std::move(lock)), found_(found) {}

SerialLine::~SerialLine() {
    ::tcsetattr(fd_, TCSANOW, &found_);
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    ::close(wakeRead_);
    ::close(wakeWrite_);
}

bool SerialLine::setBaudRate(int rate) {
    const std::optional<speed_t> speed = speedOf(rate);
    return speed && configure(fd_, *speed);
}

void SerialLine::stop() {
    stopping_.store(true);
    const char wake = 1;
    // The pipe being full already wakes the reader just as well.
    [[maybe_unused]] const ssize_t written = ::write(wakeWrite_, &wake, 1);
}

void SerialLine::readWaiting(SerialBlocks& blocks) {
    std::array<std::uint8_t, 4096> buffer;
    // Bounded, so that a port that never stops sending cannot hold up the end.
    for (int round = 0; round < 16; ++round) {
        const ssize_t count = ::read(fd_, buffer.data(), buffer.size());
        if (count <= 0) {
            return;
        }
        bytesRead_ += static_cast<std::uint64_t>(count);
        blocks.add(buffer.data(), static_cast<std::size_t>(count), nowMs());
    }
}

std::optional<std::string> SerialLine::run(const SerialBlocks::Deliver& deliver) {
    SerialBlocks blocks(deliver);
    std::array<std::uint8_t, 4096> buffer;
    while (true) {
        std::array<pollfd, 2> waits = {{{fd_, POLLIN, 0}, {wakeRead_, POLLIN, 0}}};
        int timeoutMs = -1;
        if (const std::optional<std::int64_t> due = blocks.dueMs()) {
            timeoutMs = static_cast<int>(std::clamp<std::int64_t>(*due - nowMs(), 0, 1000));
        }
        const int ready = ::poll(waits.data(), waits.size(), timeoutMs);
        if (ready < 0 && errno != EINTR) {
            const std::string reason = std::strerror(errno);
            blocks.flush();
            return reason;
        }
        if (stopping_.load()) {
            readWaiting(blocks);
            blocks.flush();
            return std::nullopt;
        }
        const short events = ready > 0 ? waits[0].revents : 0;
        if (events != 0) {
            const ssize_t count = ::read(fd_, buffer.data(), buffer.size());
            if (count > 0) {
                bytesRead_ += static_cast<std::uint64_t>(count);
                blocks.add(buffer.data(), static_cast<std::size_t>(count), nowMs());
            } else {
                const int error = errno;
                // A hang-up with nothing left to read would wake every poll at once: the port is
                // gone even when read only says "try again".
                const bool gone = count == 0 || (error != EAGAIN && error != EINTR) ||
                                  (events & (POLLHUP | POLLERR | POLLNVAL)) != 0;
                if (gone) {
                    blocks.flush();
                    return count == 0 ? std::string("the device or the other end went away")
                                      : std::string(std::strerror(error));
                }
            }
        }
        blocks.idle(nowMs());
    }
}

}  // namespace rfid::serial
