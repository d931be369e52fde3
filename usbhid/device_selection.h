#pragma once
// Which HID interface is the reader: the one named by RFID_HID_DEVICE, or else the first with a
// vendor-defined usage page. The device library and `rfidctl devices` share this choice.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rfid::hid {

// One HID interface as the system lists it; strings are UTF-8.
struct HidInterface {
    std::string path;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    int interfaceNumber = -1;  // -1 when the bus has no interface numbers
    std::uint16_t usagePage = 0;
    std::uint16_t usage = 0;
    std::string manufacturer;
    std::string product;
};

// What RFID_HID_DEVICE names: a device path, or vendor and product ids with an optional
// interface number.
struct DeviceSelector {
    std::string path;  // non-empty: a device path
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::optional<int> interfaceNumber;
};

struct ParsedSelector {
    std::optional<DeviceSelector> selector;
    std::string error;  // why the text is no selector, when `selector` is empty
};

// "16c0:05df", "16C0:05DF:1" (hex ids, decimal interface) or a device path: on Linux an
// absolute path such as "/dev/hidraw3", on Windows one starting with two backslashes. Blanks
// around the text are ignored.
ParsedSelector parseDeviceSelector(std::string_view text);

struct ReaderChoice {
    std::optional<std::size_t> index;  // into the interfaces given
    std::string problem;               // why none was chosen, when `index` is empty
    bool badSelector = false;          // the problem is the selector text itself
};

// `selectorText` is the value of RFID_HID_DEVICE, or null when it is not set; an empty value
// counts as not set. With vendor and product ids alone, an interface with a vendor-defined
// usage page wins over the others of the same device.
ReaderChoice chooseReader(const std::vector<HidInterface>& interfaces, const char* selectorText);

// Every HID interface on the system, in the order the system lists them.
std::vector<HidInterface> enumerateHidInterfaces();

// A device's manufacturer or product string as UTF-8, with control characters and invalid code
// points replaced by U+FFFD. wchar_t holds UTF-32 on Linux and UTF-16 on Windows.
std::string deviceText(const wchar_t* text);
std::string deviceText(std::u16string_view text);
std::string deviceText(std::u32string_view text);

// "16c0:05df": lower-case hex, four digits each.
std::string formatIds(std::uint16_t vendorId, std::uint16_t productId);

}  // namespace rfid::hid
