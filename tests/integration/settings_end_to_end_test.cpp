#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/output_format.h"
#include "settings/system_commands.h"
#include "support/simulated_reader.h"

namespace rfid {
namespace {

using testing::kStamp;
using Lines = std::vector<std::string>;

const std::string T = kStamp;
const std::string CRLF = "\r\n";

class SettingsEndToEnd : public testing::SimulatedReaderTest {};

// What was written comes back in the five report lines, through the real loader and reader.
TEST_F(SettingsEndToEnd, OutputFormatWrittenIsReadBack) {
    struct Case {
        OutputFormat format;
        Lines report;  // the lines after "读取输出格式成功   " + stamp
    };
    const std::vector<Case> cases = {
        {{},
         {"输出格式为：  10位10进制（id后4字节转换）", "输出格式：  前面不加分号 ",
          "输出格式：  中间不加逗号 ", "输出格式：  后面不加问号 ",
          "输出格式：  最后面不加回车 " + CRLF}},
        {{"0d", true, false, false, true},
         {"输出格式为：  00+8位10进制（id后3字节转换）", "输出格式：  前面加分号",
          "输出格式：  中间不加逗号 ", "输出格式：  后面不加问号 ",
          "输出格式：  最后面加回车" + CRLF}},
        // the question mark is byte 3 and the comma byte 4, but the report names the comma first
        {{"05", false, true, false, false},
         {"输出格式为：  13位10进制（id5字节转换）", "输出格式：  前面不加分号 ",
          "输出格式：  中间不加逗号 ", "输出格式：  后面加问号",
          "输出格式：  最后面不加回车 " + CRLF}},
        {{"07", false, false, true, false},
         {"输出格式为：  10位16进制", "输出格式：  前面不加分号 ", "输出格式：  中间加逗号",
          "输出格式：  后面不加问号 ", "输出格式：  最后面不加回车 " + CRLF}},
        {{"00", true, true, true, true},
         {"输出格式为：  2H4D + 2H4D ", "输出格式：  前面加分号", "输出格式：  中间加逗号",
          "输出格式：  后面加问号", "输出格式：  最后面加回车" + CRLF}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(writeOutputFormat(c.format)), Lines{"输出格式设置成功   " + T + CRLF})
            << c.format.code;
        Lines expected = {"读取输出格式成功   " + T};
        expected.insert(expected.end(), c.report.begin(), c.report.end());
        EXPECT_EQ(run(readOutputFormat()), expected) << c.format.code;
        EXPECT_EQ(outcome, Outcome::Success);
    }
}

TEST_F(SettingsEndToEnd, NewAddressAnswersOnlyWhereTheSessionSendsIt) {
    EXPECT_EQ(run(setAddress("05")), Lines{"读写器地址设置成功   " + T + CRLF});
    // setting the reader's address leaves the session's own alone
    EXPECT_EQ(session.setadd, "00");
    EXPECT_EQ(run(readAddress()), Lines{"通讯错误，没有接收到数据..   " + T + CRLF});
    EXPECT_EQ(outcome, Outcome::NoReply);

    session.setadd = "05";
    EXPECT_EQ(run(readAddress()), Lines{"系统地址为 : 05   " + T + CRLF});
    EXPECT_EQ(outcome, Outcome::Success);
}

// The serial number and the output format are the same eight bytes of the reader.
TEST_F(SettingsEndToEnd, SerialNumberWrittenIsReadBackAndIsTheOutputFormat) {
    EXPECT_EQ(run(setSerialNumber("01 23 45 67 89 ab cd ef")),
              Lines{"机器序列号设置成功   " + T + CRLF});
    EXPECT_EQ(run(readSerialNumber()),
              (Lines{"读序列号成功   " + T, "地址为：00", "序列号为：0123456789ABCDEF" + CRLF}));
    EXPECT_EQ(run(readOutputFormat()),
              (Lines{"读取输出格式成功   " + T, "输出格式为：  ", "输出格式：  前面加分号",
                     "输出格式：  中间加逗号", "输出格式：  后面加问号",
                     "输出格式：  最后面加回车" + CRLF}));

    // seven bytes are refused by the reader, and the failure carries its reason
    EXPECT_EQ(run(setSerialNumber("01 02 03 04 05 06 07")),
              (Lines{"机器序列号设置失败   " + T, "输入参数或者输入命令格式错误...." + CRLF}));
    EXPECT_EQ(outcome, Outcome::Failure);
}

TEST_F(SettingsEndToEnd, EveryKnownBaudRateIsSetAndAnUnknownOneFails) {
    for (const std::string_view rate : kBaudRateTexts) {
        EXPECT_EQ(run(setBaudRate(rate)), Lines{"波特率设置成功   " + T + CRLF}) << rate;
    }
    for (const std::string_view rate : {"4800", "", "9600 "}) {
        EXPECT_EQ(run(setBaudRate(rate)),
                  (Lines{"波特率设置失败   " + T, "输入参数或者输入命令格式错误...." + CRLF}))
            << rate;
        EXPECT_EQ(outcome, Outcome::Failure);
    }
}

TEST_F(SettingsEndToEnd, LedSecondLedAndBuzzer) {
    struct Case {
        Operation operation;
        Lines lines;
    };
    const std::vector<Case> cases = {
        {setLed(kDefaultPeriodText, kDefaultCountText), {"设置LED操作成功   " + T + CRLF}},
        {setLedR("20", "05"), {"设置LED-R操作成功   " + T + CRLF}},
        {setBuzzer("ff", "00"), {"设置BUZ操作成功   " + T + CRLF}},
        // a missing count leaves one data byte, which the reader refuses
        {setLed("16", ""), {"设置LED操作失败   " + T, "输入参数或者输入命令格式错误...." + CRLF}},
        {setBuzzer("", "03"),
         {"设置BUZ操作失败   " + T, "输入参数或者输入命令格式错误...." + CRLF}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.operation), c.lines) << c.operation.command;
    }
}

TEST_F(SettingsEndToEnd, ReadingModeSwitchesAddNoLinesButKeepTheReply) {
    for (const Operation& operation : {activeReading(), passiveReading()}) {
        session.ReceivedHex = "stale";
        EXPECT_EQ(run(operation), Lines{}) << operation.command;
        EXPECT_EQ(session.ReceivedHex, "AA00010001BB");
        EXPECT_EQ(outcome, Outcome::Success);
    }
}

// One length byte bounds a command at 250 bytes: the 250th goes out, the 251st is refused in
// the log and never reaches the library.
TEST_F(SettingsEndToEnd, CommandOfMoreThan250BytesIsNotSent) {
    const std::string serial249(249 * 2, 'A');
    EXPECT_EQ(run(setSerialNumber(serial249)),
              (Lines{"机器序列号设置失败   " + T, "输入参数或者输入命令格式错误...." + CRLF}));
    EXPECT_EQ(counting.writes, 1);

    const std::string serial250(250 * 2, 'A');
    EXPECT_EQ(run(setSerialNumber(serial250)), (Lines{"命令数据超过250字节，未发送   " + T + CRLF,
                                                      "通讯错误，没有接收到数据..   " + T + CRLF}));
    EXPECT_EQ(counting.writes, 1);
    EXPECT_EQ(outcome, Outcome::NoReply);
}

// The four outcomes of a bad link, produced by the simulated reader's own faults.
TEST_F(SettingsEndToEnd, FaultsOnTheLinkEndInTheirReports) {
    struct Case {
        SimFault fault;
        int code;
        Outcome outcome;
        Lines lines;
    };
    const std::vector<Case> cases = {
        {SimFault::NoReply, 0, Outcome::NoReply, {"通讯错误，没有接收到数据..   " + T + CRLF}},
        {SimFault::WriteFailure,
         0,
         Outcome::NoReply,
         {"无有效数据，请检查设备是否联接....", "通讯错误，没有接收到数据..   " + T + CRLF}},
        {SimFault::DamagedStatus, 0, Outcome::Damaged, {"数据丢包，流水校验出错   " + T + CRLF}},
        {SimFault::ErrorCode,
         0x83,
         Outcome::Failure,
         {"读取输出格式失败   " + T, "卡不存在...." + CRLF}},
        {SimFault::ErrorCode, 0x01, Outcome::Failure, {"读取输出格式失败   " + T, CRLF}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(control.injectFault(c.fault, c.code, 1));
        EXPECT_EQ(run(readOutputFormat()), c.lines) << static_cast<int>(c.fault);
        EXPECT_EQ(outcome, c.outcome) << static_cast<int>(c.fault);
        // the fault hit one frame only
        EXPECT_EQ(run(readAddress()), Lines{"系统地址为 : 00   " + T + CRLF});
    }
}

}  // namespace
}  // namespace rfid
