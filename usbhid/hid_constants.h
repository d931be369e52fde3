#pragma once
// The numbers that shape how the device library talks to the reader, in one place.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rfid::hid {

// Output report payload when the report descriptor cannot be read or names no plain output
// report: full-speed interrupt endpoints carry 64 bytes, and so do the readers we know.
inline constexpr std::size_t kDefaultReportBytes = 64;

// The first byte handed to hid_write: the reader uses unnumbered reports, which go out as ID 0.
inline constexpr std::uint8_t kReportId = 0x00;

// Largest input report hidraw hands out (the kernel's HID_MAX_BUFFER_SIZE); reading into a
// smaller buffer would silently cut a long report.
inline constexpr std::size_t kMaxInputReportBytes = 4096;

// How long the whole reply may take, from the first read until its last byte: the reader
// answers within a few hundred milliseconds, so a second means it will not answer.
inline constexpr int kReplyTimeoutMs = 1000;

// Reading pending reports before a write must not wait: zero returns at once when none is left.
inline constexpr int kDrainTimeoutMs = 0;

// A device that never stops sending would keep the drain going forever; after this many stale
// reports the write goes ahead anyway.
inline constexpr int kMaxDrainedReports = 256;

// Usage pages 0xFF00 to 0xFFFF are vendor-defined: the reader's command interface lives there,
// while its keyboard interface has the generic desktop page (0x01).
inline constexpr std::uint16_t kFirstVendorUsagePage = 0xFF00;

// Environment variable naming the reader: VID:PID or VID:PID:INTERFACE (hex ids, decimal
// interface number), or a device path.
inline constexpr const char* kDeviceEnvironmentVariable = "RFID_HID_DEVICE";

// Device paths as the system lists them: hidraw nodes (or udev links to them) on Linux, device
// interface paths on Windows. What one starts with, what one looks like, and where a person
// sees the devices the system has.
#ifdef _WIN32
inline constexpr std::string_view kDevicePathStart = "\\\\";
inline constexpr const char* kDevicePathExample = "\\\\?\\hid#vid_1234&pid_abcd&mi_01#...";
inline constexpr const char* kSystemDeviceList =
    "the Device Manager shows what the system sees under Human Interface Devices";
#else
inline constexpr std::string_view kDevicePathStart = "/";
inline constexpr const char* kDevicePathExample = "/dev/hidraw3";
inline constexpr const char* kSystemDeviceList = "ls /dev/hidraw* shows what the system sees";
#endif

// The rule file that gives the logged-in user access to the reader.
inline constexpr const char* kUdevRuleFile = "70-rfid-reader.rules";

inline constexpr bool isVendorUsagePage(std::uint16_t usagePage) {
    return usagePage >= kFirstVendorUsagePage;
}

}  // namespace rfid::hid
