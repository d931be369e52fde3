// rfidctl typeb and idcard as processes on the simulated reader: the page's operations with
// their log lines and exit statuses, the ATQB in words, and APDUs with their status words.
// Each process loads a fresh simulator, so whatever must follow an Attrib runs in one batch.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/program_run.h"

namespace rfid {
namespace {

using testing::ProgramRun;
using testing::runRfidctl;
using testing::shownLines;
using Lines = std::vector<std::string>;

const std::string kFields = SIM_FIELDS_DIR;
const std::string kTypeBField = "--sim=" + kFields + "/typeb.json";

std::string describe(const std::vector<std::string>& args) {
    std::string text = "rfidctl";
    for (const std::string& arg : args) {
        text += " " + arg;
    }
    return text;
}

TEST(TypeBCliTest, PageOperationsPrintTheLogLinesAndExitByTheReply) {
    struct Case {
        std::vector<std::string> args;
        int status;
        Lines lines;
    };
    const std::vector<Case> cases = {
        {{kTypeBField, "typeb", "request"},
         0,
         {"操作成功   <T>", "", "卡片复位数据的长度为:0C",
          "返回操作后的数据为:5041300A1000000000008171", ""}},
        {{kTypeBField, "typeb", "attrib"}, 0, {"操作成功、复位成功   <T>", ""}},
        {{kTypeBField, "typeb", "attrib", "5A427E01"}, 0, {"操作成功、复位成功   <T>", ""}},
        {{kTypeBField, "typeb", "attrib", "00", "00", "00", "00"},
         1,
         {"操作失败   <T>", "卡不存在....", ""}},
        // Sent as typed: the reader refuses three bytes.
        {{kTypeBField, "typeb", "attrib", "41 30 0A"},
         1,
         {"操作失败   <T>", "输入参数或者输入命令格式错误....", ""}},
        {{kTypeBField, "typeb", "reset"}, 0, {"操作成功   <T>", "", "卡的序列号为：41300A10", ""}},
        // Nothing is active in a fresh reader.
        {{kTypeBField, "typeb", "send"}, 1, {"操作失败   <T>", "卡不存在....", ""}},
        {{kTypeBField, "idcard", "number"},
         0,
         {"操作成功   <T>", "返回卡号为:A1B2C3D4E5F60718", ""}},
        {{kTypeBField, "idcard", "file"}, 0, {"操作成功   <T>", "返回卡号为:2024030500000001", ""}},
        {{"--sim", "idcard", "number"}, 1, {"读卡号操作失败   <T>", "卡不存在....", ""}},
        {{"--sim", "typeb", "request", "--decode"}, 1, {"操作失败   <T>", "卡不存在....", ""}},
        {{kTypeBField, "typeb", "request", "--decode"},
         0,
         {"操作成功   <T>", "", "卡片复位数据的长度为:0C",
          "返回操作后的数据为:5041300A1000000000008171", "", "PUPI: 41 30 0A 10",
          "application data: 00 00 00 00 (AFI 00, every family)",
          "bit rates: 106 kbit/s only, both ways", "maximum frame size: 256 bytes (code 8)",
          "protocol type: ISO/IEC 14443-4 (1)", "FWI: 7 (frame waiting time 38.7 ms)",
          "options: application data proprietary; CID supported; no NAD"}},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runRfidctl(c.args);
        EXPECT_EQ(run.status, c.status) << describe(c.args) << "\n" << run.out << run.err;
        EXPECT_EQ(shownLines(run.out), c.lines) << describe(c.args);
        EXPECT_EQ(run.err, "") << describe(c.args);
    }
}

TEST(TypeBCliTest, ApduAfterAttribPrintsDataAndStatusWord) {
    struct Case {
        const char* name;
        std::string batch;
        int status;
        Lines lines;
    };
    const std::vector<Case> cases = {
        {"the identity card's number",
         "typeb attrib\ntypeb apdu 00 36 00 00 08\n",
         0,
         {"操作成功、复位成功   <T>", "", "data: A1 B2 C3 D4 E5 F6 07 18",
          "status word: 90 00 (success)"}},
        {"an unknown instruction",
         "typeb attrib\ntypeb apdu 00CA000008\n",
         1,
         {"操作成功、复位成功   <T>", "", "data: (none)",
          "status word: 6D 00 (instruction not supported)"}},
        {"the plain card has no file to select",
         "typeb attrib 5A 42 7E 01\ntypeb apdu 00 A4 04 00 02 3F 00\n",
         1,
         {"操作成功、复位成功   <T>", "", "data: (none)",
          "status word: 6A 82 (file or application not found)"}},
        {"before Attrib: the send's own failure report",
         "typeb apdu 00 84 00 00 08\n",
         1,
         {"操作失败   <T>", "卡不存在....", ""}},
        // The default send data is a REQB: the active card leaves it unanswered, and the other
        // card of the field answers with its ATQB, no status word.
        {"send's default after Attrib",
         "typeb attrib\ntypeb send\n",
         0,
         {"操作成功、复位成功   <T>", "", "操作成功   <T>",
          "操作后的数据串为：505A427E01103C9A01007181", ""}},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runRfidctl({kTypeBField, "batch", "-"}, c.batch);
        EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.out << run.err;
        EXPECT_EQ(shownLines(run.out), c.lines) << c.name;
    }
}

TEST(TypeBCliTest, ApduMustBeWholeHexBytes) {
    for (const std::vector<std::string>& apdu : std::vector<std::vector<std::string>>{
             {"00", "8G"}, {"008"}, {"--", "secret"}, {std::string(498, '0')}}) {
        std::vector<std::string> args = {kTypeBField, "typeb", "apdu"};
        args.insert(args.end(), apdu.begin(), apdu.end());
        const ProgramRun run = runRfidctl(args);
        EXPECT_EQ(run.status, 64) << describe(args) << "\n" << run.err;
        EXPECT_EQ(run.out, "") << describe(args);
        EXPECT_EQ(run.err.find("secret"), std::string::npos) << run.err;
    }
}

// What cannot fit one command is refused before anything is sent, as raw and apdu refuse it.
TEST(TypeBCliTest, ArgumentsTooLongForACommandAreRefusedAtOnce) {
    const std::vector<std::vector<std::string>> cases = {
        {kTypeBField, "typeb", "send", std::string(2 * 249, 'A')},
        {kTypeBField, "typeb", "attrib", std::string(2 * 250, '1')},
    };
    for (const std::vector<std::string>& args : cases) {
        const ProgramRun run = runRfidctl(args);
        EXPECT_EQ(run.status, 64) << describe(args) << "\n" << run.err;
        EXPECT_EQ(run.out, "") << describe(args);
        EXPECT_NE(run.err.find("a command carries at most"), std::string::npos) << run.err;
    }
    // The longest that fits goes out, and the reader answers it.
    const ProgramRun longest =
        runRfidctl({kTypeBField, "typeb", "send", std::string(2 * 248, 'A')});
    EXPECT_EQ(longest.status, 1) << longest.err;
}

}  // namespace
}  // namespace rfid
