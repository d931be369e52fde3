#pragma once
// The report port on the reader's HID interface: hidapi on Linux, the system's HID driver on
// Windows.

#include "usbhid/report_port.h"

namespace rfid::hid {

// Finds the reader (RFID_HID_DEVICE, else the first vendor-defined interface) and opens it.
OpenedPort openReaderPort();

}  // namespace rfid::hid
