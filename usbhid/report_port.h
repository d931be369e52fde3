#pragma once
// An open HID interface as the exchange sees it: whole reports out and in. The device library
// implements it on hidapi; tests implement it with a script.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace rfid::hid {

class ReportPort {
public:
    virtual ~ReportPort() = default;
    // Payload bytes of one output report, without the report ID.
    virtual std::size_t reportBytes() const = 0;
    // `report` starts with the report ID. Returns the bytes written, or -1 on failure.
    virtual int writeReport(std::span<const std::uint8_t> report) = 0;
    // Returns the bytes of one input report put into `buffer`, 0 when none came within
    // `timeoutMs` (0: do not wait), or -1 on failure.
    virtual int readReport(std::span<std::uint8_t> buffer, int timeoutMs) = 0;
    virtual void close() = 0;
};

enum class OpenProblem { None, NoDevice, BadSelector, NoPermission, Failed };

struct OpenedPort {
    std::unique_ptr<ReportPort> port;
    OpenProblem problem = OpenProblem::None;
    std::string message;  // what went wrong, when `port` is empty
};

using PortOpener = std::function<OpenedPort()>;

}  // namespace rfid::hid
