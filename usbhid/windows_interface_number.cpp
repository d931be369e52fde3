#include "usbhid/windows_interface_number.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

namespace rfid::hid {

int windowsInterfaceNumber(std::string_view devicePath) {
    // The hardware ids end at the second '#'; the instance id after it is the driver's own text.
    const std::size_t idsStart = devicePath.find('#');
    if (idsStart == std::string_view::npos) {
        return -1;
    }
    std::string ids(
        devicePath.substr(idsStart + 1, devicePath.find('#', idsStart + 1) - idsStart - 1));
    std::transform(ids.begin(), ids.end(), ids.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::size_t at = ids.find("&mi_");
    if (at == std::string::npos || at + 6 > ids.size()) {
        return -1;
    }
    const char* digits = ids.data() + at + 4;
    unsigned number = 0;
    const auto [end, error] = std::from_chars(digits, digits + 2, number, 16);
    return error == std::errc{} && end == digits + 2 ? static_cast<int>(number) : -1;
}

}  // namespace rfid::hid
