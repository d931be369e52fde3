// What Windows tells about a HID interface: its device path, read for the interface number, and
// its manufacturer and product strings in UTF-16, which come from the device.

#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "usbhid/device_selection.h"
#include "usbhid/windows_interface_number.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view path(reinterpret_cast<const char*>(data), size);
    const int number = rfid::hid::windowsInterfaceNumber(path);
    FUZZ_CHECK(number >= -1 && number <= 0xFF);

    std::u16string units;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        units += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    }
    const std::string text = rfid::hid::deviceText(std::u16string_view(units));
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        FUZZ_CHECK(byte >= 0x20 && byte != 0x7F);
    }
    return 0;
}
