// The built device library, loaded as the program loads it, on a machine without the reader.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "usbhid/device_selection.h"

namespace {

using ExchangeFunction = int (*)(int, int, unsigned char*);

// With the variable unset, no device is named for the library. Write has to report -1, while for
// read just the untouched buffer counts, so its result is not looked at.
TEST(DeviceLibrary, WithoutAReaderWriteFailsAndReadLeavesTheBufferZero) {
    ::unsetenv("RFID_HID_DEVICE");
    // A vendor-defined interface could be taken for the reader, and the frame below would then go
    // out to a real device.
    for (const auto& interface : rfid::hid::enumerateHidInterfaces()) {
        if (interface.usagePage >= 0xFF00) {
            GTEST_SKIP() << "a vendor-defined HID interface is attached: " << interface.path;
        }
    }
    // RTLD_NOW resolves the symbols at load time, so a missing dependency shows up here and not in
    // the first call.
    void* library = dlopen(RFID_DEVICE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    const auto write = reinterpret_cast<ExchangeFunction>(dlsym(library, "hidWriteData"));
    const auto read = reinterpret_cast<ExchangeFunction>(dlsym(library, "hidReadData"));
    ASSERT_NE(write, nullptr);
    ASSERT_NE(read, nullptr);

    std::array<unsigned char, 6> frame = {0xAA, 0x00, 0x01, 0x83, 0x82, 0xBB};
    std::array<unsigned char, 245> buffer{};
    // The second round shows that a failed attempt leaves nothing behind that changes the next
    // one.
    for (int call = 0; call < 2; ++call) {
        EXPECT_EQ(write(0, static_cast<int>(frame.size()), frame.data()), -1);
        read(0, static_cast<int>(buffer.size()), buffer.data());
        EXPECT_TRUE(
            std::all_of(buffer.begin(), buffer.end(), [](unsigned char b) { return b == 0; }));
    }
}

// dlsym() finds exported names, so a null result for functions linked into the library shows that
// they are hidden from the programs loading it.
TEST(DeviceLibrary, ExportsOnlyTheTwoFunctions) {
    void* library = dlopen(RFID_DEVICE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    // The mangled names of two functions linked into it.
    EXPECT_EQ(
        dlsym(library, "_ZN4rfid3hid12chooseReaderERKSt6vectorINS0_12HidInterfaceESaIS2_EEPKc"),
        nullptr);
    EXPECT_EQ(dlsym(library, "_ZN4rfid3hid22enumerateHidInterfacesEv"), nullptr);
}

}  // namespace
