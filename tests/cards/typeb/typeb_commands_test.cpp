// The Type B builders: every frame the page sends with its start values and typed variants, and
// every report, exactly as the log shows them, the send data's own failure report included.

#include "cards/typeb/typeb_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/card_reports.h"
#include "cards/typeb/send_data.h"
#include "link/frame.h"
#include "link/hex_text.h"
#include "support/fake_reader.h"

namespace rfid::typeb {
namespace {

using Lines = std::vector<std::string>;
const std::string T = testing::kStamp;
const std::string kCrLf = "\r\n";

std::string frame(const Operation& op, std::string_view address = "00") {
    return buildFrame(op.command, address);
}

TEST(TypeBCommandsTest, FramesWithStartValuesAndTypedData) {
    struct Case {
        const char* name;
        Operation op;
        std::string address;
        std::string frame;  // compact, as the frame builder gives it
        int waitMs;
    };
    const Case cases[] = {
        {"card request", cardRequest(), "00",
         "AA000109"
         "08BB",
         500},
        {"attrib", attrib(kDefaultPupi), "00",
         "AA00050B41300A10"
         "65BB",
         500},
        {"reset", resetCard(), "00",
         "AA00010C"
         "0DBB",
         500},
        {"identity number", identityNumber(), "00",
         "AA000126"
         "27BB",
         1000},
        {"file identifier", fileIdentifier(), "00",
         "AA000127"
         "26BB",
         1000},
        {"send data", sendData(kDefaultSendData), "00",
         "AA00050D03050000"
         "0EBB",
         600},
        // The same digits without blanks build the same frame.
        {"send data without blanks", sendData("050000"), "00",
         "AA00050D03050000"
         "0EBB",
         600},
        {"send data, empty", sendData(""), "00",
         "AA00020D00"
         "0FBB",
         600},
        {"send data, no hex digit", sendData(" -- "), "00",
         "AA00020D00"
         "0FBB",
         600},
        // An odd last digit stays in the text but counts for neither the count nor the check.
        {"send data, odd digit", sendData("05 00 0"), "00",
         "AA00040D0205000"
         "0EBB",
         600},
        // Typed case is kept; the count, length and check are upper case.
        {"send data, lower case", sendData("0a bc"), "00",
         "AA00040D020abc"
         "BDBB",
         600},
        {"send data at address 11", sendData(kDefaultSendData), "11",
         "AA11050D03050000"
         "1FBB",
         600},
        // Attrib sends the field as typed, whatever its length.
        {"attrib, three bytes typed", attrib("41-30-0a"), "00",
         "AA00040B41300a"
         "74BB",
         500},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(frame(c.op, c.address), c.frame) << c.name;
        EXPECT_EQ(c.op.waitMs, c.waitMs) << c.name;
    }
}

// The count byte grows with the data and never wraps: a send too long for one frame reaches
// the frame builder whole, which refuses it.
TEST(TypeBCommandsTest, SendDataCountBeyondOneFrame) {
    const std::string bytes248(496, 'A');
    EXPECT_EQ(commandByteCount(sendData(bytes248).command), kMaxCommandBytes);
    EXPECT_EQ(sendData(bytes248).command.substr(0, 4), "0DF8");
    const std::string bytes300(600, 'A');
    EXPECT_EQ(sendData(bytes300).command.substr(0, 5), "0D12C");
    EXPECT_GT(commandByteCount(sendData(bytes300).command), kMaxCommandBytes);
}

TEST(TypeBCommandsTest, SuccessAndFailureTexts) {
    for (const Operation& op : {cardRequest(), attrib(kDefaultPupi), resetCard()}) {
        EXPECT_EQ(op.failureText, "操作失败   ") << op.command;
    }
    for (const Operation& op : {identityNumber(), fileIdentifier()}) {
        EXPECT_EQ(op.failureText, "读卡号操作失败   ") << op.command;
    }
    // Attrib's success is its one line: text, stamp and line break.
    EXPECT_EQ(attrib(kDefaultPupi).successText, "操作成功、复位成功   ");
    EXPECT_FALSE(attrib(kDefaultPupi).successLines);
    EXPECT_TRUE(sendData(kDefaultSendData).wholeReport);
}

TEST(TypeBCommandsTest, Reports) {
    const std::string atqb = "5041300A1000000000008171";
    const std::string number = "0102030405060708";
    struct Case {
        const char* name;
        ReportBuilder build;
        std::string reply;
        Lines lines;
    };
    const Case cases[] = {
        {"card request",
         cardRequestReport,
         "AA000E000C" + atqb + "7CBB",
         {"操作成功   " + T + kCrLf, "卡片复位数据的长度为:0C",
          "返回操作后的数据为:" + atqb + kCrLf}},
        {"card request, one data byte: the length and an empty data line",
         cardRequestReport,
         "AA0002000C0EBB",
         {"操作成功   " + T + kCrLf, "卡片复位数据的长度为:0C", "返回操作后的数据为:" + kCrLf}},
        {"card request, reply cut before the check byte",
         cardRequestReport,
         "AA000E000C50",
         {"操作成功   " + T + kCrLf, "卡片复位数据的长度为:0C", "返回操作后的数据为:" + kCrLf}},
        {"reset",
         resetReport,
         "AA00050041300A1064BB",
         {"操作成功   " + T + kCrLf, "卡的序列号为：41300A10" + kCrLf}},
        {"identity number: bytes 1-8, never byte 0",
         identityCardReport,
         "AA000A0008" + number + "0ABB",
         {"操作成功   " + T, "返回卡号为:" + number + kCrLf}},
        // A reply cut short shows what it holds, never its check byte and end marker as digits.
        {"identity card, byte 0 alone",
         identityCardReport,
         "AA00020008"
         "0ABB",
         {"操作成功   " + T, "返回卡号为:" + kCrLf}},
        {"identity card, four bytes of the number",
         identityCardReport,
         "AA0006000801020304"
         "0ABB",
         {"操作成功   " + T, "返回卡号为:01020304" + kCrLf}},
        {"identity card, a longer reply: eight bytes shown",
         identityCardReport,
         "AA000B0008" + number +
             "FF"
             "0ABB",
         {"操作成功   " + T, "返回卡号为:" + number + kCrLf}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.build(c.reply, T), c.lines) << c.name;
    }
    EXPECT_EQ(resetSerial("AA00050041300A1064BB"), "41300A10");
    EXPECT_EQ(resetSerial("AA000200"), "");
}

TEST(TypeBCommandsTest, SendDataReport) {
    struct Case {
        const char* name;
        std::string reply;
        Lines lines;
    };
    const Case cases[] = {
        {"the card's answer",
         "AA000F00"
         "5041300A1000000000008171"
         "9000"
         "0FBB",
         {"操作成功   " + T, "操作后的数据串为：5041300A10000000000081719000" + kCrLf}},
        {"status 00 without data",
         "AA00010001BB",
         {"操作成功   " + T, "操作后的数据串为：" + kCrLf}},
        {"no reply", "", {"操作失败   " + T, "无数据接收.." + kCrLf}},
        {"status 01, code 83",
         "AA00020183"
         "80BB",
         {"操作失败   " + T, "卡不存在...." + kCrLf}},
        // Any status other than 00 is a failure with the code's text.
        {"status 02, code 83",
         "AA00020283"
         "83BB",
         {"操作失败   " + T, "卡不存在...." + kCrLf}},
        // The command's own texts for 80 and 8F.
        {"code 80",
         "AA00020180"
         "83BB",
         {"操作失败   " + T, "参数设置成功....." + kCrLf}},
        {"code 8F",
         "AA0002018F"
         "8CBB",
         {"操作失败   " + T, "Reader received unknown command...." + kCrLf}},
        // No row for 10, and none for a lower-case code: nothing follows the failure line.
        {"code 10",
         "AA00020110"
         "13BB",
         {"操作失败   " + T}},
        {"code 8a",
         "AA0002018a"
         "89BB",
         {"操作失败   " + T}},
        {"code 8A",
         "AA0002018A"
         "89BB",
         {"操作失败   " + T, "在块初始化中出现错误..." + kCrLf}},
        {"status 01 without a code", "AA0001", {"操作失败   " + T}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sendDataReport(c.reply, T), c.lines) << c.name;
    }
}

TEST(TypeBCommandsTest, SendDataErrorTextsDifferFromTheCommonTable) {
    const struct {
        const char* code;
        const char* text;
    } rows[] = {
        {"81", "参数设置失败...."},
        {"82", "通讯超时 ...."},
        {"84", "接收卡数据出错...."},
        {"85", "输入参数或者输入命令格式错误...."},
        {"87", "未知的错误...."},
        {"89", "The parameter of the command or the Format of the command Erro..."},
        {"8B", "在防冲突过程中得到错误的序列号...."},
        {"8C", "密码认证没通过...."},
        {"90", "卡不支持这个命令...."},
        {"91", "命令格式有错误...."},
        {"92", "在命令的FLAG参数中，不支持OPTION 模式...."},
        {"93", "要操作的BLOCK不存在...."},
        {"94", "要操作的对象已经别锁定，不能进行修改...."},
        {"95", "锁定操作不成功...."},
        {"96", "写操作不成功...."},
        {"00", ""},
        {"01", ""},
        {"", ""},
    };
    for (const auto& row : rows) {
        const std::string expected = *row.text ? std::string(row.text) + kCrLf : "";
        EXPECT_EQ(sendDataErrorText(row.code), expected) << row.code;
    }
}

}  // namespace
}  // namespace rfid::typeb
