#pragma once
// Bytes 55 written to a line from a thread of its own, as fast as the line takes them, until
// stopped, whether anyone still reads the line or not: the flood the serial tests and the flood
// benchmark put on a pseudo-terminal.

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace rfid::testing {

class LineFlood {
public:
    explicit LineFlood(int fd) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        thread_ = std::thread([this, fd] {
            const std::string bytes(4096, '\x55');
            while (!stopping_.load()) {
                const ssize_t count = ::write(fd, bytes.data(), bytes.size());
                if (count > 0) {
                    sent_ += static_cast<std::uint64_t>(count);
                } else {
                    pollfd room{fd, POLLOUT, 0};
                    ::poll(&room, 1, 10);
                }
            }
        });
    }
    ~LineFlood() { stop(); }
    LineFlood(const LineFlood&) = delete;
    LineFlood& operator=(const LineFlood&) = delete;

    void stop() {
        stopping_.store(true);
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    // Bytes the line has taken so far.
    std::uint64_t sent() const { return sent_.load(); }

private:
    std::atomic<bool> stopping_{false};
    std::atomic<std::uint64_t> sent_{0};
    std::thread thread_;
};

}  // namespace rfid::testing
