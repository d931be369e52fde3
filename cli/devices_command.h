#pragma once
// `rfidctl devices`: the HID interfaces on this machine, with the one the device library would
// use marked.

#include <ostream>
#include <vector>

#include "usbhid/device_selection.h"

namespace rfid {

// Lists the interfaces found now, choosing as the device library does (RFID_HID_DEVICE, else
// the first vendor-defined usage page). Returns 0 when one would be used, 2 when there is no
// HID device or none would be used.
int runDevicesCommand(std::ostream& out, std::ostream& err);

// The same for a given list and RFID_HID_DEVICE value (null when not set).
int listDevices(const std::vector<hid::HidInterface>& interfaces, const char* selectorText,
                std::ostream& out, std::ostream& err);

}  // namespace rfid
