// The output report size read from a report descriptor, which comes from the device.

#include <cstdint>
#include <optional>
#include <span>

#include "fuzz/fuzz_check.h"
#include "usbhid/report_descriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<std::size_t> bytes =
        rfid::hid::outputReportBytes(std::span<const std::uint8_t>(data, size));
    if (bytes) {
        FUZZ_CHECK(*bytes > 0);
    }
    return 0;
}
