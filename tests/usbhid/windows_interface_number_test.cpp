#include "usbhid/windows_interface_number.h"

#include <gtest/gtest.h>

namespace rfid::hid {
namespace {

TEST(WindowsInterfaceNumber, IsTheHexNumberAfterMiInTheHardwareIds) {
    const std::pair<const char*, int> cases[] = {
        {R"(\\?\hid#vid_1234&pid_abcd&mi_01#8&1a2b3c4d&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030})",
         1},
        {R"(\\?\HID#VID_1234&PID_ABCD&MI_0A&COL02#8&1a2b3c4d&0&0001#{4d1e55b2-f16f-11cf-88cb-001111000030})",
         10},
        // a device with one interface has no number
        {R"(\\?\hid#vid_1234&pid_abcd#7&2f1e0d3c&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030})",
         -1},
        // "&mi_" in the instance id is the driver's text, not the interface
        {R"(\\?\hid#vid_1234&pid_abcd#7&mi_02&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030})", -1},
        {R"(\\?\hid#vid_1234&pid_abcd&mi_#x)", -1},
        {R"(\\?\hid#vid_1234&pid_abcd&mi_zz#x)", -1},
        {R"(\\?\hid#vid_1234&pid_abcd&mi_-1#x)", -1},
        {R"(\\?\hid#vid_1234&pid_abcd&mi_0)", -1},
        {"/dev/hidraw0", -1},
        {"", -1},
    };
    for (const auto& [path, number] : cases) {
        EXPECT_EQ(windowsInterfaceNumber(path), number) << path;
    }
}

}  // namespace
}  // namespace rfid::hid
