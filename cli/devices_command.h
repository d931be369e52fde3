#pragma once
// `rfidctl devices`: the HID interfaces on this machine, with the one the device library would
// use marked.

#include <ostream>
#include <vector>

#include "cli/request.h"
#include "usbhid/device_selection.h"

namespace CLI {
class App;
}

namespace rfid::cli {

// Lists the interfaces found now, choosing as the device library does (RFID_HID_DEVICE, else
// the first vendor-defined usage page). Returns 0 when one would be used, 2 when there is no
// HID device or none would be used.
int runDevicesCommand(std::ostream& out, std::ostream& err);

// The same for a given list and RFID_HID_DEVICE value (null when not set).
int listDevices(const std::vector<hid::HidInterface>& interfaces, const char* selectorText,
                std::ostream& out, std::ostream& err);

// Adds the "devices" subcommand. It talks to no reader: rfidctl runs it through
// runDevicesCommand for its exit status; inside a batch it only prints the list.
void addDevicesCommand(CLI::App& app, Pass& chosen);

}  // namespace rfid::cli
