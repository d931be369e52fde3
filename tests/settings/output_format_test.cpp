#include "settings/output_format.h"

#include <gtest/gtest.h>

#include <cctype>

#include "link/frame.h"
#include "support/fake_reader.h"

namespace rfid {
namespace {

using testing::kStamp;
using testing::SessionFixture;
using Lines = std::vector<std::string>;

const std::string T = kStamp;

// A status-00 reply to command 83 from address 00: the address byte, then the eight bytes of
// the machine serial number, whose first five are the output format.
std::string formatReply(std::string_view serial) {
    return buildFrame("00 00 " + std::string(serial), "00");
}

class OutputFormatTest : public ::testing::Test, protected SessionFixture {};

TEST_F(OutputFormatTest, EveryCodeGoesOutInItsFrame) {
    struct Case {
        const char* radioButton;
        const char* frame;
    };
    // The order of the radio buttons on the page.
    const Case cases[] = {
        {"RadioButton16", "AA0009820F0000000000000084BB"},
        {"RadioButton14", "AA0009820A0000000000000081BB"},
        {"RadioButton6", "AA0009820C0000000000000087BB"},
        {"RadioButton8", "AA000982030000000000000088BB"},
        {"RadioButton9", "AA0009820B0000000000000080BB"},
        {"RadioButton7", "AA0009820D0000000000000086BB"},
        {"RadioButton13", "AA000982090000000000000082BB"},
        {"RadioButton12", "AA000982080000000000000083BB"},
        {"RadioButton10", "AA00098206000000000000008DBB"},
        {"RadioButton15", "AA00098205000000000000008EBB"},
        {"RadioButton5", "AA00098207000000000000008CBB"},
        {"RadioButton17", "AA00098200000000000000008BBB"},
        {"RadioButton11", "AA0009820E0000000000000085BB"},
    };
    ASSERT_EQ(formatCodes().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const FormatCode& code = formatCodes()[i];
        EXPECT_EQ(code.radioButton, cases[i].radioButton) << i;
        reader.written.clear();
        reader.replies = {""};
        session.run(writeOutputFormat({std::string(code.code)}));
        EXPECT_EQ(reader.written, Lines{cases[i].frame}) << code.radioButton;
    }
}

TEST_F(OutputFormatTest, EachAdditionSetsItsOwnByte) {
    struct Case {
        OutputFormat format;
        const char* frame;
    };
    const Case cases[] = {
        {{}, "AA0009820F0000000000000084BB"},
        {{"0F", true, false, false, false}, "AA0009820F0100000000000085BB"},
        {{"0F", false, true, false, false}, "AA0009820F0001000000000085BB"},
        {{"0F", false, false, true, false}, "AA0009820F0000010000000085BB"},
        {{"0F", false, false, false, true}, "AA0009820F0000000100000085BB"},
        {{"07", true, true, true, true}, "AA00098207010101010000008CBB"},
    };
    for (const auto& c : cases) {
        reader.written.clear();
        reader.replies = {""};
        session.run(writeOutputFormat(c.format));
        EXPECT_EQ(reader.written, Lines{c.frame}) << c.frame;
    }
}

TEST_F(OutputFormatTest, LowerCaseCodeIsSentAsTyped) {
    const FormatCode& radioButton7 = formatCodes()[5];
    ASSERT_EQ(radioButton7.code, "0d");
    session.readingState = ReadingState::UsbDebug;
    reader.replies = {"AA00010001BB"};
    session.run(writeOutputFormat({std::string(radioButton7.code)}));
    EXPECT_EQ(reader.written, Lines{"AA0009820D0000000000000086BB"});
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "发送...AA0009820d0000000000000086BB");
}

TEST_F(OutputFormatTest, WriteReportsEachOutcome) {
    struct Case {
        const char* reply;
        Lines lines;
    };
    const Case cases[] = {
        {"AA00010001BB", {"输出格式设置成功   " + T + "\r\n"}},
        {"AA0002018380BB", {"输出格式设置失败   " + T, "卡不存在....\r\n"}},
        {"AA0002010102BB", {"输出格式设置失败   " + T, "\r\n"}},
        {"AA00010203BB", {"数据丢包，流水校验出错   " + T + "\r\n"}},
        {"", {"通讯错误，没有接收到数据..   " + T + "\r\n"}},
    };
    for (const auto& c : cases) {
        lines.clear();
        reader.replies = {c.reply};
        session.run(writeOutputFormat({}));
        EXPECT_EQ(lines, c.lines) << c.reply;
    }
}

TEST_F(OutputFormatTest, ReadReportsNameAndAdditions) {
    const std::string is = "输出格式为：  ";
    const std::string add = "输出格式：  ";
    struct Case {
        const char* serial;  // code, semicolon, question, comma, carriage return, three more
        Lines lines;
    };
    const Case cases[] = {
        {"0F 00 00 00 00 FF FF FF",
         {"读取输出格式成功   " + T, is + "10位10进制（id后4字节转换）", add + "前面不加分号 ",
          add + "中间不加逗号 ", add + "后面不加问号 ", add + "最后面不加回车 \r\n"}},
        // Any byte other than 00 is on; the report puts the comma before the question mark.
        {"07 02 00 01 FF 00 00 00",
         {"读取输出格式成功   " + T, is + "10位16进制", add + "前面加分号", add + "中间加逗号",
          add + "后面不加问号 ", add + "最后面加回车\r\n"}},
        {"05 00 01 00 00 00 00 00",
         {"读取输出格式成功   " + T, is + "13位10进制（id5字节转换）", add + "前面不加分号 ",
          add + "中间不加逗号 ", add + "后面加问号", add + "最后面不加回车 \r\n"}},
        {"0D 01 01 01 01 00 00 00",
         {"读取输出格式成功   " + T, is + "00+8位10进制（id后3字节转换）", add + "前面加分号",
          add + "中间加逗号", add + "后面加问号", add + "最后面加回车\r\n"}},
        {"01 00 00 00 00 00 00 00",
         {"读取输出格式成功   " + T, is, add + "前面不加分号 ", add + "中间不加逗号 ",
          add + "后面不加问号 ", add + "最后面不加回车 \r\n"}},
        {"10 00 00 00 00 00 00 00",
         {"读取输出格式成功   " + T, is, add + "前面不加分号 ", add + "中间不加逗号 ",
          add + "后面不加问号 ", add + "最后面不加回车 \r\n"}},
    };
    for (const auto& c : cases) {
        lines.clear();
        reader.written.clear();
        reader.replies = {formatReply(c.serial)};
        EXPECT_EQ(session.run(readOutputFormat()), Outcome::Success) << c.serial;
        EXPECT_EQ(reader.written, Lines{"AA00018382BB"});
        EXPECT_EQ(lines, c.lines) << c.serial;
    }
}

TEST_F(OutputFormatTest, ReadNamesEveryCodeOfTheTable) {
    for (const FormatCode& code : formatCodes()) {
        std::string upperCode(code.code);
        upperCode[1] = static_cast<char>(std::toupper(static_cast<unsigned char>(upperCode[1])));
        const Lines report =
            outputFormatReport(formatReply(upperCode + " 00 00 00 00 00 00 00"), kStamp);
        ASSERT_EQ(report.size(), 6u);
        EXPECT_EQ(report[1], "输出格式为：  " + std::string(code.readName)) << code.code;
    }
}

TEST_F(OutputFormatTest, ReadFailuresAddNoReportLines) {
    struct Case {
        const char* reply;
        Lines lines;
    };
    const Case cases[] = {
        {"AA0002018C8FBB", {"读取输出格式失败   " + T, "密码认证没通过....\r\n"}},
        {"AA0002050A0DBB", {"数据丢包，流水校验出错   " + T + "\r\n"}},
        {"", {"通讯错误，没有接收到数据..   " + T + "\r\n"}},
    };
    for (const auto& c : cases) {
        lines.clear();
        reader.replies = {c.reply};
        session.run(readOutputFormat());
        EXPECT_EQ(lines, c.lines) << c.reply;
    }
}

}  // namespace
}  // namespace rfid
