/*
 * Turns hidapi's linked list of HID interfaces into a vector of HidInterface, which is empty when
 * hid_init fails.
 */
#include <hidapi.h>

#include "usbhid/device_selection.h"

namespace rfid::hid {

std::vector<HidInterface> enumerateHidInterfaces() {
    std::vector<HidInterface> interfaces;
    if (hid_init() != 0) {
        return interfaces;
    }
    hid_device_info* const list = hid_enumerate(0, 0);
    for (const hid_device_info* info = list; info != nullptr; info = info->next) {
        interfaces.push_back({info->path != nullptr ? info->path : "", info->vendor_id,
                              info->product_id, info->interface_number, info->usage_page,
                              info->usage, deviceText(info->manufacturer_string),
                              deviceText(info->product_string)});
    }
    // This releases the nodes and their strings, so it has to come after the loop has read them.
    hid_free_enumeration(list);
    return interfaces;
}

}  // namespace rfid::hid
