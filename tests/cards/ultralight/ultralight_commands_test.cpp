// The Ultralight builders: every frame the page sends with its start values and choices, and
// every report, exactly as the log shows them.

#include "cards/ultralight/ultralight_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/card_reports.h"
#include "link/frame.h"
#include "link/hex_text.h"
#include "support/fake_reader.h"

namespace rfid::ultralight {
namespace {

using Lines = std::vector<std::string>;
const std::string T = testing::kStamp;
const std::string kCrLf = "\r\n";

TEST(UltralightCommandsTest, FramesWithStartValuesAndChoices) {
    struct Case {
        const char* name;
        Operation op;
        std::string frame;
        int waitMs;
    };
    const Case cases[] = {
        {"serial number, Idle", readSerialNumber(false), "AA 00 02 E3 00 E1 BB", 300},
        {"serial number, All", readSerialNumber(true), "AA 00 02 E3 01 E0 BB", 300},
        {"read, start page 00", readPages({}), "AA 00 03 E0 00 00 E3 BB", 800},
        // The page list's text is decimal: "10" is page 0A, "09" stays 09.
        {"read, page 10", readPages({false, "10"}), "AA 00 03 E0 00 0A E9 BB", 800},
        {"read, page 09", readPages({false, "09"}), "AA 00 03 E0 00 09 EA BB", 800},
        {"read, page 15 with All", readPages({true, "15"}), "AA 00 03 E0 01 0F ED BB", 800},
        // The constant 01 goes between the mode and the page.
        {"write, start values", writePage({}), "AA 00 08 E1 00 01 04 00 00 00 00 EC BB", 500},
        {"write, All on page 12", writePage({true, "12", "DE AD BE EF"}),
         "AA 00 08 E1 01 01 0C DE AD BE EF C7 BB", 500},
        // The data goes out as typed: only its hex digits count, even when too few.
        {"write, short typed data", writePage({false, "04", "1-2-3-4"}),
         "AA 00 06 E1 00 01 04 12 34 C4 BB", 500},
        {"halt", haltCard(), "AA 00 01 06 07 BB", 300},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(buildFrame(c.op.command, "00"), keepHexDigits(c.frame)) << c.name;
        EXPECT_EQ(c.op.waitMs, c.waitMs) << c.name;
    }
}

TEST(UltralightCommandsTest, FailureTexts) {
    EXPECT_EQ(readSerialNumber(false).failureText, "读卡ID号操作失败   ");
    EXPECT_EQ(readPages({}).failureText, "读卡失败   ");
    EXPECT_EQ(writePage({}).failureText, "写卡操作失败   ");
    EXPECT_EQ(haltCard().successText, "HALT操作成功   ");
    EXPECT_EQ(haltCard().failureText, "HALT操作失败   ");
}

TEST(UltralightCommandsTest, Reports) {
    const std::string uid = "04A1B2C3D4E5F6";
    const std::string pages = "0102030405060708090A0B0C0D0E0F10";
    struct Case {
        const char* name;
        ReportBuilder build;
        std::string reply;
        Lines lines;
    };
    const Case cases[] = {
        {"serial number",
         serialNumberReport,
         "AA000800" + uid + "77BB",
         {"读卡号 操作成功   " + T, "卡号为:" + uid + kCrLf}},
        {"serial number, reply cut inside it",
         serialNumberReport,
         "AA00080004A1",
         {"读卡号 操作成功   " + T, "卡号为:04A1" + kCrLf}},
        // 32 digits of data, then 14 of the card's number.
        {"page read",
         readPagesReport,
         "AA001800" + pages + uid + "11BB",
         {"读卡 操作成功   " + T, "读卡返回数据为: " + pages, "卡ID号为:" + uid + kCrLf}},
        {"page read, reply without the number: the check byte is not taken for it",
         readPagesReport,
         "AA001100" + pages,
         {"读卡 操作成功   " + T, "读卡返回数据为: " + pages, "卡ID号为:" + kCrLf}},
        {"page read, empty reply data",
         readPagesReport,
         "AA000100",
         {"读卡 操作成功   " + T, "读卡返回数据为: ", "卡ID号为:" + kCrLf}},
        {"write",
         writePageReport,
         "AA000800" + uid + "77BB",
         {"写卡操作成功   " + T, "卡号为:" + uid + kCrLf}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.build(c.reply, T), c.lines) << c.name;
    }
}

TEST(UltralightCommandsTest, PageEntriesAreDecimal) {
    const std::vector<std::string> entries = pageEntries();
    ASSERT_EQ(entries.size(), 16u);
    EXPECT_EQ(entries.front(), "00");
    EXPECT_EQ(entries[9], "09");
    EXPECT_EQ(entries[10], "10");
    EXPECT_EQ(entries.back(), "15");
}

}  // namespace
}  // namespace rfid::ultralight
