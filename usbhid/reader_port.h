#pragma once
// The report port on a real HID interface through hidapi.

#include "usbhid/report_port.h"

namespace rfid::hid {

// Finds the reader (RFID_HID_DEVICE, else the first vendor-defined interface) and opens it.
OpenedPort openReaderPort();

}  // namespace rfid::hid
