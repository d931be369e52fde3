#pragma once
// The output report size a HID report descriptor declares.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace rfid::hid {

// Bytes of the unnumbered output report (Report Size x Report Count summed over its Output
// items, rounded up to whole bytes), or nothing when the descriptor has none or is malformed.
std::optional<std::size_t> outputReportBytes(std::span<const std::uint8_t> descriptor);

}  // namespace rfid::hid
