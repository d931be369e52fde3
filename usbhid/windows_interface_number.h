#pragma once
// The USB interface number in a Windows HID device path. Windows lists one path per HID
// collection, such as "\\?\hid#vid_1234&pid_abcd&mi_01&col02#8&1a2b3c&0&0001#{4d1e55b2-...}";
// the "mi_" part names the interface and is missing when the device has only one.

#include <string_view>

namespace rfid::hid {

// The number after "&mi_" (two hex digits, either case) in the part before the instance id,
// or -1 when there is none.
int windowsInterfaceNumber(std::string_view devicePath);

}  // namespace rfid::hid
