#pragma once
// The device library's two calls on top of a report port: a frame out as reports, the reply
// back as one frame. Keeps the port open between calls and opens it again after a failure, so a
// reader that was unplugged and plugged back in works without restarting the program.

#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "usbhid/report_port.h"

namespace rfid::hid {

class HidExchange {
public:
    using MillisecondClock = std::function<std::int64_t()>;
    using NoticeSink = std::function<void(const std::string&)>;

    // `clock` gives a steady time in milliseconds; `notice` receives the few messages meant for
    // the person at the terminal (a missing permission, a bad RFID_HID_DEVICE), each kind once.
    HidExchange(PortOpener opener, MillisecondClock clock, NoticeSink notice);
    ~HidExchange();
    HidExchange(const HidExchange&) = delete;
    HidExchange& operator=(const HidExchange&) = delete;

    // Drops input still pending from an earlier command, then writes the frame. A kept port
    // that fails before anything went out is opened once more, for a reader plugged back in.
    // Returns `count` when every report went out, -1 otherwise (no device, no permission, a
    // write that failed).
    int write(const std::uint8_t* bytes, int count);

    // Reads reports until the frame's length byte is satisfied or the reply time is up, and
    // copies at most `size` bytes of the frame into `buffer`, returning how many. Returns 0
    // when no complete frame came in time and -1 when there is no device or it failed; in
    // both cases `buffer` is left untouched. A partial frame is never handed out: its missing
    // bytes would read as zeros, and a late remainder is dropped before the next write.
    int read(std::uint8_t* buffer, int size);

private:
    bool ensureOpen();
    // Reads and discards the input reports waiting now; false (and the port dropped) when the
    // device failed.
    bool drainPending();
    void drop();
    void report(OpenProblem problem, const std::string& message);

    PortOpener opener_;
    MillisecondClock clock_;
    NoticeSink notice_;
    std::unique_ptr<ReportPort> port_;
    std::set<OpenProblem> reported_;
};

}  // namespace rfid::hid
