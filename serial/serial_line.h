#pragma once
// A serial port opened to listen: read-only, 8 data bits, no parity, one stop bit, no flow
// control of either kind, bytes passed through as they come (nulls kept, parity errors not
// replaced), DTR and RTS on. It is held exclusively, by the terminal's exclusive mode and a
// lock file, because two programs reading one port each get only some of its bytes. Received
// bytes are handed out in blocks as link/serial_blocks.h gathers them.

#include <termios.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "link/serial_blocks.h"
#include "serial/port_lock.h"

namespace rfid::serial {

// A port name as listed ("ttyUSB0") is a device in /dev; a path stays as it is.
std::string devicePath(std::string_view name);

// The window's words for a reason SerialLine gives, to lead it in a dialog that speaks Chinese:
// "串口不存在" for "no such port"; "系统报告" for a reason of the system's own.
std::string reasonLead(std::string_view reason);

class SerialLine {
public:
    // Null when the port cannot be opened, with the reason in `error`: missing, held by another
    // program, not a serial port, no permission, or a rate the reader does not offer (9600,
    // 19200, 38400, 57600 and 115200 are).
    static std::unique_ptr<SerialLine> open(const std::string& path, int baudRate,
                                            std::string* error);
    ~SerialLine();
    SerialLine(const SerialLine&) = delete;
    SerialLine& operator=(const SerialLine&) = delete;

    // Applies a rate the reader offers at once; false for any other.
    bool setBaudRate(int rate);

    // Reads until stop() or until the port is lost, handing each block to `deliver` on the
    // calling thread, in arrival order. Whatever arrived before the end is delivered before it
    // returns. Returns nothing after stop(), else the reason the port was lost (a device
    // unplugged, the other end of a pseudo-terminal gone); once lost, it never reads again.
    std::optional<std::string> run(const SerialBlocks::Deliver& deliver);

    // Makes run() return soon. Safe from any thread and from a signal handler.
    void stop();

    // Bytes read from the port so far, those of a block still being gathered included. Safe
    // from any thread.
    std::uint64_t bytesRead() const { return bytesRead_.load(); }

private:
    SerialLine(int fd, int wakeRead, int wakeWrite, std::unique_ptr<PortLock> lock,
               const termios& found);
    // Reads what the port holds now, without waiting.
    void readWaiting(SerialBlocks& blocks);

    int fd_;
    int wakeRead_;
    int wakeWrite_;
    std::atomic<bool> stopping_{false};
    std::atomic<std::uint64_t> bytesRead_{0};
    std::unique_ptr<PortLock> lock_;
    termios found_;  // the terminal's settings before the opening
};

}  // namespace rfid::serial
