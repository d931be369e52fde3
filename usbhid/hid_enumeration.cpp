/*
 * Lists the HID interfaces hidapi finds and copies each one into a HidInterface before hidapi's
 * own list is freed. Device strings go through a hand-written UTF-8 encoder on the way. A failed
 * hid_init gives the same empty vector as a system without HID devices.
 */
#include <hidapi.h>

#include "usbhid/device_selection.h"

namespace rfid::hid {
namespace {

// hidapi hands out strings as wchar_t, which holds UTF-32 on Linux.
std::string toUtf8(const wchar_t* text) {
    std::string out;
    if (text == nullptr) {
        return out;
    }
    for (; *text != L'\0'; ++text) {
        auto code = static_cast<std::uint32_t>(*text);
        // Surrogates and values above 0x10FFFF have no valid UTF-8 form, so the replacement
        // character U+FFFD stands in for them.
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            code = 0xFFFD;
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            // Two bytes carry 5 + 6 bits: U+00E9 becomes 0xC3 0xA9.
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

}  // namespace

std::vector<HidInterface> enumerateHidInterfaces() {
    std::vector<HidInterface> interfaces;
    if (hid_init() != 0) {
        return interfaces;
    }
    hid_device_info* const list = hid_enumerate(0, 0);
    for (const hid_device_info* info = list; info != nullptr; info = info->next) {
        // A null path becomes an empty string, because building a std::string from a null pointer
        // is undefined.
        interfaces.push_back({info->path != nullptr ? info->path : "", info->vendor_id,
                              info->product_id, info->interface_number, info->usage_page,
                              info->usage, toUtf8(info->manufacturer_string),
                              toUtf8(info->product_string)});
    }
    hid_free_enumeration(list);
    return interfaces;
}

}  // namespace rfid::hid
