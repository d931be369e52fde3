// The Mifare builders: every frame the page sends with its start values and choices, and every
// report, exactly as the log shows them.

#include "cards/mifare/mifare_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/card_reports.h"
#include "link/frame.h"
#include "link/hex_text.h"
#include "support/fake_reader.h"

namespace rfid::mifare {
namespace {

using Lines = std::vector<std::string>;
const std::string T = testing::kStamp;
const std::string kCrLf = "\r\n";

std::string frame(const Operation& op, std::string_view address = "00") {
    return buildFrame(op.command, address);
}

std::string compact(std::string_view spaced) {
    return keepHexDigits(spaced);
}

ValueChange valueChange(std::string_view value) {
    ValueChange change;
    change.value = value;
    return change;
}

TEST(MifareCommandsTest, FramesWithStartValuesAndChoices) {
    const std::string ff6 = " FF FF FF FF FF FF";
    const std::string ff16 = ff6 + ff6 + " FF FF FF FF";
    struct Case {
        const char* name;
        Operation op;
        std::string address;
        std::string frame;
        int waitMs;
    };
    const Case cases[] = {
        // The block count goes before the start block.
        {"read", readBlocks({}), "00", "AA 00 0A 20 00 04 10" + ff6 + " 3E BB", 500},
        {"write", writeBlocks({}), "00", "AA 00 1A 21 00 01 10" + ff6 + ff16 + " 2A BB", 500},
        {"initialise", initialiseValue(valueChange(kDefaultInitialValue)), "00",
         "AA 00 0D 22 00 01" + ff6 + " 00 88 00 00 A6 BB", 500},
        // The higher code is the increment; the key goes before the value.
        {"increment", incrementValue(valueChange(kDefaultValueChange)), "00",
         "AA 00 0D 24 00 01" + ff6 + " 00 20 00 00 08 BB", 500},
        {"decrement", decrementValue(valueChange(kDefaultValueChange)), "00",
         "AA 00 0D 23 00 01" + ff6 + " 00 20 00 00 0F BB", 500},
        {"card number", readCardNumber({}), "00", "AA 00 03 25 26 00 00 BB", 300},
        {"card number, All and halt", readCardNumber({true, true}), "00", "AA 00 03 25 52 01 75 BB",
         300},
        {"halt", haltCard(), "00", "AA 00 01 06 07 BB", 300},
        {"halt at address 11", haltCard(), "11", "AA 11 01 06 16 BB", 300},
        {"read, All with key B", readBlocks({{true, true}}), "00",
         "AA 00 0A 20 03 04 10" + ff6 + " 3D BB", 500},
        {"read, Idle with key B", readBlocks({{false, true}}), "00",
         "AA 00 0A 20 02 04 10" + ff6 + " 3C BB", 500},
        {"read, All with key A", readBlocks({{true, false}}), "00",
         "AA 00 0A 20 01 04 10" + ff6 + " 3F BB", 500},
        // Typed text goes out as typed: only its hex digits count.
        {"read, typed key", readBlocks({{}, "1", "3f", "a0-a1-a2-a3-a4-a5"}), "00",
         "AA 00 09 20 00 13 fa 0a 1a 2a 3a 4a 5 8A BB", 500},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(frame(c.op, c.address), compact(c.frame)) << c.name;
        EXPECT_EQ(c.op.waitMs, c.waitMs) << c.name;
    }
}

TEST(MifareCommandsTest, ModeByteFromTheTwoRadioGroups) {
    EXPECT_EQ(modeByte({false, false}), "00");
    EXPECT_EQ(modeByte({true, false}), "01");
    EXPECT_EQ(modeByte({false, true}), "02");
    EXPECT_EQ(modeByte({true, true}), "03");
}

TEST(MifareCommandsTest, FailureTexts) {
    for (const Operation& op : {readBlocks({}), writeBlocks({}), initialiseValue({}),
                                decrementValue({}), incrementValue({})}) {
        EXPECT_EQ(op.failureText, "读卡失败   ") << op.command;
    }
    EXPECT_EQ(readCardNumber({}).failureText, "读卡号操作失败   ");
    EXPECT_EQ(haltCard().failureText, "HALT操作失败   ");
    EXPECT_EQ(haltCard().successText, "HALT操作成功   ");
    EXPECT_FALSE(haltCard().successLines);
}

TEST(MifareCommandsTest, Reports) {
    const std::string uid = "11223344";
    const std::string block = "000102030405060708090A0B0C0D0E0F";
    const std::string fourBlocks = block + block + block + block;
    struct Case {
        const char* name;
        ReportBuilder build;
        std::string reply;
        Lines lines;
    };
    const Case cases[] = {
        {"read of four blocks: 64 bytes",
         readBlocksReport,
         "AA004500" + uid + fourBlocks + "7ABB",
         {"操作成功   " + T, "卡号为:" + uid, "卡的数据为:" + fourBlocks + kCrLf}},
        {"read, reply cut before the data",
         readBlocksReport,
         "AA00050011223344",
         {"操作成功   " + T, "卡号为:" + uid, "卡的数据为:" + kCrLf}},
        {"read, reply cut inside the number",
         readBlocksReport,
         "AA0005001122",
         {"操作成功   " + T, "卡号为:1122", "卡的数据为:" + kCrLf}},
        {"write: no line break at the end",
         writeBlocksReport,
         "AA000500" + uid + "55BB",
         {"操作成功   " + T, "卡号为:" + uid}},
        {"initialise",
         initialiseValueReport,
         "AA000500" + uid + "55BB",
         {"操作成功   " + T, "返回卡ID号为:" + uid + kCrLf}},
        {"increment or decrement",
         valueChangeReport,
         "AA000900" + uid + "A80800005DBB",
         {"操作成功   " + T, "返回卡ID号为:" + uid, "剩余值为为: A8080000" + kCrLf}},
        {"increment, reply without the value",
         valueChangeReport,
         "AA000500" + uid + "55BB",
         {"操作成功   " + T, "返回卡ID号为:" + uid, "剩余值为为: 55BB" + kCrLf}},
        {"card number, one card",
         cardNumberReport,
         "AA00060000" + uid + "50BB",
         {"操作成功   " + T + kCrLf, "返回卡号为:" + uid, "检测到的卡的数量为一张卡.." + kCrLf}},
        {"card number, several cards",
         cardNumberReport,
         "AA00060001" + uid + "51BB",
         {"操作成功   " + T + kCrLf, "返回卡号为:" + uid, "检测到的卡的数量为多张卡.." + kCrLf}},
        {"card number, count 02: no count line",
         cardNumberReport,
         "AA00060002" + uid + "52BB",
         {"操作成功   " + T + kCrLf, "返回卡号为:" + uid}},
        {"card number, empty reply data",
         cardNumberReport,
         "AA000100",
         {"操作成功   " + T + kCrLf, "返回卡号为:"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.build(c.reply, T), c.lines) << c.name;
    }
}

TEST(MifareCommandsTest, ListEntries) {
    const std::vector<std::string> entries = startBlockEntries();
    ASSERT_EQ(entries.size(), 64u);
    EXPECT_EQ(entries.front(), "00");
    EXPECT_EQ(entries[16], "10");
    EXPECT_EQ(entries.back(), "3f");
}

}  // namespace
}  // namespace rfid::mifare
