// The HID interfaces as Windows lists them, through the HID class driver that every Windows has.

#include <windows.h>
// The HID headers need the types of windows.h first, and MinGW's declare their functions
// without C linkage.
extern "C" {
#include <hidsdi.h>
}
#include <setupapi.h>

#include <cstdint>
#include <vector>

#include "link/wide_text.h"
#include "usbhid/device_selection.h"
#include "usbhid/windows_interface_number.h"

namespace rfid::hid {
namespace {

// USB string descriptors hold at most 126 characters.
constexpr std::size_t kDeviceStringChars = 127;

std::string deviceString(HANDLE device, decltype(&HidD_GetProductString) get) {
    wchar_t text[kDeviceStringChars + 1] = {};
    if (!get(device, text, sizeof text - sizeof text[0])) {
        return {};
    }
    return deviceText(text);
}

// What the interface at `path` is (the word itself is a macro of the Windows headers). Opened
// without read or write access, which Windows grants even for the keyboards and mice it holds
// itself.
bool describe(const std::wstring& path, HidInterface& found) {
    const HANDLE device = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    if (device == INVALID_HANDLE_VALUE) {
        return false;
    }
    HIDD_ATTRIBUTES attributes{};
    attributes.Size = sizeof attributes;
    const bool known = HidD_GetAttributes(device, &attributes);
    if (known) {
        found.path = utf8FromWide(path);
        found.vendorId = attributes.VendorID;
        found.productId = attributes.ProductID;
        found.interfaceNumber = windowsInterfaceNumber(found.path);
        PHIDP_PREPARSED_DATA preparsed = nullptr;
        if (HidD_GetPreparsedData(device, &preparsed)) {
            HIDP_CAPS caps{};
            if (HidP_GetCaps(preparsed, &caps) == HIDP_STATUS_SUCCESS) {
                found.usagePage = caps.UsagePage;
                found.usage = caps.Usage;
            }
            HidD_FreePreparsedData(preparsed);
        }
        found.manufacturer = deviceString(device, HidD_GetManufacturerString);
        found.product = deviceString(device, HidD_GetProductString);
    }
    CloseHandle(device);
    return known;
}

}  // namespace

std::vector<HidInterface> enumerateHidInterfaces() {
    std::vector<HidInterface> interfaces;
    GUID hidClass;
    HidD_GetHidGuid(&hidClass);
    const HDEVINFO set =
        SetupDiGetClassDevsW(&hidClass, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (set == INVALID_HANDLE_VALUE) {
        return interfaces;
    }
    SP_DEVICE_INTERFACE_DATA entry{};
    entry.cbSize = sizeof entry;
    for (DWORD index = 0; SetupDiEnumDeviceInterfaces(set, nullptr, &hidClass, index, &entry);
         ++index) {
        DWORD required = 0;
        SetupDiGetDeviceInterfaceDetailW(set, &entry, nullptr, 0, &required, nullptr);
        if (required < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) {
            continue;
        }
        // Whole 64-bit words keep the structure aligned.
        std::vector<std::uint64_t> storage((required + 7) / 8);
        auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(storage.data());
        detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
        if (!SetupDiGetDeviceInterfaceDetailW(set, &entry, detail, required, nullptr, nullptr)) {
            continue;
        }
        HidInterface found;
        if (describe(detail->DevicePath, found)) {
            interfaces.push_back(std::move(found));
        }
    }
    SetupDiDestroyDeviceInfoList(set);
    return interfaces;
}

}  // namespace rfid::hid
