/*
 * Checks the listing of HID interfaces: the table on the output stream, the star in front of the
 * interface that would serve as the reader, the explanation on the error stream and the exit code.
 * Most of it runs listDevices() on made-up interfaces with string streams. Two further tests run
 * the command on the real machine, one by a direct call and one as a separate program, and skip
 * themselves when HID devices are attached.
 */
#include "cli/devices_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace rfid::cli {
namespace {

const std::vector<hid::HidInterface> kMouse = {
    {"/dev/hidraw0", 0x046d, 0xc52b, 0, 0x0001, 0x02, "Logitech", "Receiver"},
};
// Copies the entry of kMouse, which must stay defined above it: constants in one file are
// initialized in the order they are written.
const std::vector<hid::HidInterface> kMouseAndReader = {
    kMouse[0],
    {"/dev/hidraw1", 0x1234, 0xabcd, 1, 0xff00, 0x01, "Acme", "RFID 读写器"},
};

// The exit code is 0 when an interface is chosen and 2 when none is. A selector that can't be
// parsed is reported even when there are no devices, ahead of the plain "no HID devices found".
// When the environment names the mouse, the star moves to it and the vendor-defined interface is
// listed without one.
TEST(DevicesCommand, ListsInterfacesAndMarksTheReader) {
    struct Case {
        const char* name;
        std::vector<hid::HidInterface> interfaces;
        const char* selector;
        int exitCode;
        // Fragments looked for anywhere in the output, each on its own; their order is not
        // checked.
        std::vector<std::string> inOut;
        std::string inErr;
    };
    const std::vector<Case> cases = {
        {"no devices", {}, nullptr, 2, {}, "no HID devices found"},
        {"no devices, bad selector", {}, "nonsense", 2, {}, "RFID_HID_DEVICE: \"nonsense\""},
        {"nothing vendor-defined",
         kMouse,
         nullptr,
         2,
         {"  /dev/hidraw0  046d:c52b  0    0x0001      Logitech / Receiver\n"},
         "none of these would be used as the reader: no HID interface has a vendor-defined"},
        {"reader found",
         kMouseAndReader,
         nullptr,
         0,
         {"  /dev/hidraw0  046d:c52b  0    0x0001",
          "* /dev/hidraw1  1234:abcd  1    0xff00      "
          "Acme / RFID 读写器\n",
          "* the reader librfidusb.so uses\n"},
         ""},
        {"named by the environment",
         kMouseAndReader,
         "046d:c52b",
         0,
         {"* /dev/hidraw0", "  /dev/hidraw1"},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(listDevices(c.interfaces, c.selector, out, err), c.exitCode);
        for (const auto& text : c.inOut) {
            EXPECT_NE(out.str().find(text), std::string::npos) << out.str();
        }
        // An empty inErr demands an empty error stream. Searching for an empty text would succeed
        // on any output.
        if (c.inErr.empty()) {
            EXPECT_EQ(err.str(), "");
        } else {
            EXPECT_NE(err.str().find(c.inErr), std::string::npos) << err.str();
        }
    }
}

TEST(DevicesCommand, OnAMachineWithoutHidDevicesSaysSoAndExits2) {
    if (!hid::enumerateHidInterfaces().empty()) {
        GTEST_SKIP() << "this machine has HID devices";
    }
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runDevicesCommand(out, err), 2);
    // Without devices not even a table heading may appear.
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("no HID devices found"), std::string::npos);
}

#ifdef RFIDCTL_PROGRAM
// Built only where the path of the program is defined. It covers what the direct call can't: the
// subcommand reaching the code and its result becoming the exit status of the process.
TEST(DevicesCommand, RfidctlDevicesWithoutHidDevicesExits2) {
    if (!hid::enumerateHidInterfaces().empty()) {
        GTEST_SKIP() << "this machine has HID devices";
    }
    // popen() captures just the standard output, so the shell has to merge the error stream, where
    // the message is expected.
    FILE* program = popen(RFIDCTL_PROGRAM " devices 2>&1", "r");
    ASSERT_NE(program, nullptr);
    std::string output;
    char chunk[256];
    // Read to the end before closing, or the program could still be writing to a pipe without a
    // reader.
    while (std::fgets(chunk, sizeof chunk, program) != nullptr) {
        output += chunk;
    }
    const int status = pclose(program);
    // The exit code has a meaning only if the program ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(output.find("no HID devices found"), std::string::npos) << output;
}
#endif

}  // namespace
}  // namespace rfid::cli
