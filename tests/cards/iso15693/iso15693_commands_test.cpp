// The ISO15693 builders: every frame the page sends with its start values and modes, and every
// report, exactly as the log shows them.

#include "cards/iso15693/iso15693_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/card_reports.h"
#include "link/frame.h"
#include "link/hex_text.h"
#include "support/fake_reader.h"

namespace rfid::iso15693 {
namespace {

using Lines = std::vector<std::string>;
const std::string T = testing::kStamp;
const std::string kCrLf = "\r\n";
const std::string kUid = "E004010012345678";

TEST(Iso15693CommandsTest, FlagBytesByExactEntryText) {
    EXPECT_EQ(flagModeEntries(), (Lines{"TI", "Philips", "uid", "Other"}));
    EXPECT_EQ(flagByte("TI"), "42");
    EXPECT_EQ(flagByte("Philips"), "02");
    EXPECT_EQ(flagByte("uid"), "22");
    EXPECT_EQ(flagByte("Other"), "52");
    EXPECT_EQ(flagByte("UID"), "");
    EXPECT_EQ(flagByte("Philips "), "");
}

TEST(Iso15693CommandsTest, CommandsWithStartValuesAndModes) {
    struct Case {
        const char* name;
        Operation op;
        std::string command;  // compared as hex digits
        int waitMs;
    };
    const Case cases[] = {
        {"inventory", inventory(), "10 06 00 00", 1000},
        {"read, start values", readBlocks({}), "11 02 01 05", 500},
        {"read, uid mode with an empty UID: the flag without a UID",
         readBlocks({"uid", "01", "05", ""}), "11 22 01 05", 500},
        {"read, uid mode: the UID last, as typed",
         readBlocks({"uid", "01", "05", "E0 04 01 00 12 34 56 78"}),
         "11 22 01 05 E0 04 01 00 12 34 56 78", 500},
        {"read, TI ignores the UID box", readBlocks({"TI", "01", "05", kUid}), "11 42 01 05", 500},
        {"read, Other", readBlocks({"Other", "00", "01", kUid}), "11 52 00 01", 500},
        {"write, start values", writeBlocks({}), "12 42 05 01 11 22 33 44", 500},
        {"write, uid mode: the UID before the data",
         writeBlocks({"uid", "05", "01", "AABBCCDD", kUid}), "12 22 05 01" + kUid + "AABBCCDD",
         500},
        {"lock, start values", lockBlock({}), "13 02 05", 500},
        {"lock, uid mode: never a UID", lockBlock({"uid", "05"}), "13 22 05", 500},
        {"select, start values: uid mode with an empty box", selectCard({}), "15 22", 500},
        {"select, Philips still carries the UID", selectCard({"Philips", kUid}), "15 02" + kUid,
         500},
        {"write AFI, start values", writeAfi({"Philips", "06", kUid}), "17 02 06", 500},
        {"write AFI, uid mode", writeAfi({"uid", "06", kUid}), "17 22 06" + kUid, 500},
        {"write AFI, empty AFI box", writeAfi({"Philips", "", ""}), "17 02", 500},
        {"lock AFI", lockAfi({}), "18 02", 500},
        {"lock AFI, uid mode", lockAfi({"uid", kUid}), "18 22" + kUid, 500},
        {"write DSFID, start values", writeDsfid({"Philips", "08", ""}), "19 02 08", 500},
        {"write DSFID, uid mode", writeDsfid({"uid", "08", kUid}), "19 22 08" + kUid, 500},
        {"lock DSFID", lockDsfid({}), "1A 02", 500},
        {"lock DSFID, uid mode", lockDsfid({"uid", kUid}), "1A 22" + kUid, 500},
        {"system information", systemInformation({}), "1B 02", 500},
        {"system information, uid mode", systemInformation({"uid", kUid}), "1B 22" + kUid, 500},
        {"security status, start values: start before length", securityStatus({}), "1C 02 00 05",
         500},
        {"security status, uid mode", securityStatus({"uid", "00", "05", kUid}),
         "1C 22 00 05" + kUid, 500},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keepHexDigits(c.op.command), keepHexDigits(c.command)) << c.name;
        EXPECT_EQ(c.op.waitMs, c.waitMs) << c.name;
    }
}

TEST(Iso15693CommandsTest, Frames) {
    EXPECT_EQ(buildFrame(inventory().command, "00"), keepHexDigits("AA 00 04 10 06 00 00 12 BB"));
    EXPECT_EQ(buildFrame(readBlocks({}).command, "00"),
              keepHexDigits("AA 00 04 11 02 01 05 13 BB"));
    EXPECT_EQ(buildFrame(writeBlocks({}).command, "00"),
              keepHexDigits("AA 00 08 12 42 05 01 11 22 33 44 18 BB"));
}

TEST(Iso15693CommandsTest, FailureTexts) {
    EXPECT_EQ(inventory().failureText, "操作失败   ");
    EXPECT_EQ(readBlocks({}).failureText, "读卡失败   ");
    EXPECT_EQ(writeBlocks({}).failureText, "写卡失败   ");
    EXPECT_EQ(lockBlock({}).failureText, "锁操作失败   ");
    EXPECT_EQ(selectCard({}).failureText, "选择卡操作失败   ");
    EXPECT_EQ(writeAfi({}).failureText, "写AFI操作失败   ");
    EXPECT_EQ(lockAfi({}).failureText, "锁定AFI操作失败   ");
    EXPECT_EQ(writeDsfid({}).failureText, "写DSFID操作失败   ");
    EXPECT_EQ(lockDsfid({}).failureText, "锁定DSFID操作失败   ");
    EXPECT_EQ(systemInformation({}).failureText, "操作失败   ");
    EXPECT_EQ(securityStatus({}).failureText, "读卡块安全位失败   ");
}

TEST(Iso15693CommandsTest, Reports) {
    const std::string record1 =
        "0000"
        "1122334455667788";
    const std::string record2 =
        "000A"
        "E004010012345678";
    struct Case {
        const char* name;
        ReportBuilder build;
        std::string reply;
        Lines lines;
    };
    const Case cases[] = {
        {"inventory: two whole records and extra digits, count byte ignored",
         inventoryReport,
         "AA001600"
         "05" +
             record1 + record2 +
             "ABC"
             "12BB",
         {"操作成功   " + T, "域内的卡片数量为：05",
          "域内的卡片数据为：" + record1 + record2 + "ABC",
          "第1张卡卡号为：88 77 66 55 44 33 22 11 ", "第2张卡卡号为：78 56 34 12 00 01 04 E0 ",
          "\r"}},
        {"inventory: no whole record lists no card",
         inventoryReport,
         "AA000600"
         "01"
         "0000112233"
         "12BB",
         {"操作成功   " + T, "域内的卡片数量为：01", "域内的卡片数据为：0000112233", "\r"}},
        {"inventory: a reply that is not hex text",
         inventoryReport,
         "AA000C0001"
         "0000ZZ22334455667788"
         "12BB",
         {"操作成功   " + T, "域内的卡片数量为：01", "域内的卡片数据为：0000ZZ22334455667788",
          "卡号长度非法，无法算出准确的卡号！..", "\r"}},
        {"read",
         readBlocksReport,
         "AA000600"
         "00"
         "1122334455667788"
         "12BB",
         {"操作成功   " + T, "标志位为：00", "读卡返回数据为：1122334455667788" + kCrLf}},
        {"write",
         writeBlocksReport,
         "AA00020000"
         "02BB",
         {"写卡操作成功   " + T, "\r"}},
        {"lock",
         lockBlockReport,
         "AA00020000"
         "02BB",
         {"锁操作成功   " + T, "\r"}},
        {"select",
         selectCardReport,
         "AA00020000"
         "02BB",
         {"选择卡操作成功   " + T, "\r"}},
        {"write AFI",
         writeAfiReport,
         "AA00020000"
         "02BB",
         {"写AFI操作成功   " + T, "\r"}},
        {"lock AFI",
         lockAfiReport,
         "AA00020000"
         "02BB",
         {"锁定AFI操作成功   " + T, "\r"}},
        {"write DSFID",
         writeDsfidReport,
         "AA00020000"
         "02BB",
         {"写DSFID操作成功   " + T, "\r"}},
        {"lock DSFID",
         lockDsfidReport,
         "AA00020000"
         "02BB",
         {"锁定DSFID操作成功   " + T, "\r"}},
        {"system information: three bytes past the AFI",
         systemInformationReport,
         "AA001000"
         "000F" +
             kUid +
             "0807"
             "1B0301"
             "5ABB",
         {"操作成功   " + T, "  Flags值为： 00", "  INFO Flags值为： 0F", "  卡UID值为： " + kUid,
          "  DSFID值为： 08", "  AFI值为： 07", "  Other fields值为： 1B0301" + kCrLf}},
        {"system information: nothing past the AFI",
         systemInformationReport,
         "AA000D00"
         "000F" +
             kUid +
             "0807"
             "5ABB",
         {"操作成功   " + T, "  Flags值为： 00", "  INFO Flags值为： 0F", "  卡UID值为： " + kUid,
          "  DSFID值为： 08", "  AFI值为： 07", "  Other fields值为： " + kCrLf}},
        {"system information: a reply cut inside the UID",
         systemInformationReport,
         "AA000D00"
         "000FE00401",
         {"操作成功   " + T, "  Flags值为： 00", "  INFO Flags值为： 0F", "  卡UID值为： E00401",
          "  DSFID值为： ", "  AFI值为： ", "  Other fields值为： " + kCrLf}},
        {"security status",
         securityStatusReport,
         "AA000700"
         "00"
         "0100000001"
         "12BB",
         {"操作成功   " + T, "标志位为：00", "块安全位状态为：0100000001" + kCrLf}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.build(c.reply, T), c.lines) << c.name;
    }
}

}  // namespace
}  // namespace rfid::iso15693
