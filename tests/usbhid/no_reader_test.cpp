// Every settings command on the device library with no reader attached: the exchange's own line,
// then the report's no-reply line, and exit status 2.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "usbhid/device_selection.h"

namespace rfid {
namespace {

struct ProgramRun {
    int status = -1;
    std::string output;
};

ProgramRun rfidctl(const std::string& arguments) {
    const std::string command = "env -u RFID_READER_LIBRARY -u RFID_HID_DEVICE " +
                                std::string(RFIDCTL_PROGRAM) + " " + arguments + " 2>&1";
    ProgramRun run;
    FILE* program = popen(command.c_str(), "r");
    if (program == nullptr) {
        return run;
    }
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, program) != nullptr) {
        run.output += chunk;
    }
    const int status = pclose(program);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(NoReader, EverySettingsCommandSaysTheDeviceIsMissingAndExits2) {
    if (!hid::enumerateHidInterfaces().empty()) {
        GTEST_SKIP() << "this machine has HID devices";
    }
    const std::string noDevice = "无有效数据，请检查设备是否联接....\n";
    const std::string noReply = "通讯错误，没有接收到数据..   ";
    const char* commands[] = {
        "format get", "format set",     "address get", "address set 01", "serial get",
        "serial set", "baud set 19200", "led",         "led-r",          "buzzer",
    };
    for (const char* command : commands) {
        const ProgramRun run = rfidctl(command);
        EXPECT_EQ(run.status, 2) << command;
        EXPECT_EQ(run.output.rfind(noDevice, 0), 0u) << command << "\n" << run.output;
        EXPECT_NE(run.output.find(noReply), std::string::npos) << command << "\n" << run.output;
    }
    for (const char* command : {"mode active", "raw AA00018382BB"}) {
        const ProgramRun run = rfidctl(command);
        EXPECT_EQ(run.status, 2) << command;
        EXPECT_EQ(run.output, noDevice) << command;
    }
}

}  // namespace
}  // namespace rfid
