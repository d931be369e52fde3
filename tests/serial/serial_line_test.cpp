#include "serial/serial_line.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace rfid::serial {
namespace {

namespace fs = std::filesystem;

struct PseudoTerminal {
    PseudoTerminal() {
        char name[128] = {};
        if (::openpty(&reader, &program, name, nullptr, nullptr) == 0) {
            path = name;
        }
    }
    ~PseudoTerminal() {
        ::close(reader);
        ::close(program);
    }
    int reader = -1;
    int program = -1;
    std::string path;
};

TEST(SerialLineTest, WhatIsNoSerialPortIsRefusedWithTheReason) {
    struct Case {
        const char* path;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"/dev/ptmx", "it is the pseudo-terminal multiplexer, not a serial port"},
        {"/dev/console", "it is the system console, not a serial port"},
        {"/dev/tty", "it is the controlling terminal, not a serial port"},
        {"/dev/null", "not a serial port"},
    };
    for (const Case& c : cases) {
        if (!fs::exists(c.path)) {
            continue;
        }
        std::string error;
        EXPECT_EQ(SerialLine::open(c.path, 9600, &error), nullptr) << c.path;
        EXPECT_EQ(error, c.error) << c.path;
    }
}

// Every reason the line gives has the window's words to lead it; the system's own reasons say
// that they are the system's.
TEST(SerialLineTest, EveryReasonHasALeadInTheWindowsWords) {
    const std::pair<const char*, const char*> cases[] = {
        {"no such port", "串口不存在"},
        {"in use by another program", "串口已被其他程序占用"},
        {"in use by another program (process 1234)", "串口已被其他程序占用"},
        {"no permission (serial ports usually belong to the group dialout)", "没有使用串口的权限"},
        {"not a serial port", "不是串口"},
        {"it is the system console, not a serial port", "不是串口"},
        {"14400 baud is not a rate the reader offers", "读写器不支持这个波特率"},
        {"the device or the other end went away", "设备已拔出或对方已关闭"},
        {"Input/output error", "系统报告"},
    };
    for (const auto& [reason, lead] : cases) {
        EXPECT_EQ(reasonLead(reason), lead) << reason;
    }
}

// A link to a port and the port's own name are one port: the second opening is refused.
TEST(SerialLineTest, ALinkAndItsDeviceCannotGiveThePortTwoReaders) {
    PseudoTerminal line;
    ASSERT_FALSE(line.path.empty());
    const fs::path link =
        fs::temp_directory_path() / ("rfid-port-link-" + std::to_string(::getpid()));
    fs::remove(link);
    fs::create_symlink(line.path, link);
    std::string error;
    {
        const auto first = SerialLine::open(link.string(), 9600, &error);
        ASSERT_NE(first, nullptr) << error;
        EXPECT_EQ(SerialLine::open(line.path, 9600, &error), nullptr);
        EXPECT_EQ(error, "in use by another program (process " + std::to_string(::getpid()) + ")");
    }
    EXPECT_NE(SerialLine::open(line.path, 9600, &error), nullptr) << error;
    fs::remove(link);
}

// A terminal it opened is left in the mode it found.
TEST(SerialLineTest, ATerminalIsLeftAsItWasFound) {
    PseudoTerminal line;
    ASSERT_FALSE(line.path.empty());
    termios before{};
    ASSERT_EQ(::tcgetattr(line.program, &before), 0);
    {
        std::string error;
        const auto opened = SerialLine::open(line.path, 115200, &error);
        ASSERT_NE(opened, nullptr) << error;
        termios during{};
        ASSERT_EQ(::tcgetattr(line.program, &during), 0);
        ASSERT_NE(during.c_lflag, before.c_lflag);
    }
    termios after{};
    ASSERT_EQ(::tcgetattr(line.program, &after), 0);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(::cfgetispeed(&after), ::cfgetispeed(&before));
}

}  // namespace
}  // namespace rfid::serial
