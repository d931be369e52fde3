// rfidctl iso15693 as a process on the simulated reader: the page's operations with their log
// lines and exit statuses, the modes and UIDs, and inventory --uids feeding addressed commands.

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
const std::string kThreeTags = "--sim=" + kFields + "/iso15693.json";
const std::string kOneTag = "--sim=" + kFields + "/all.json";
const std::string kLockedUid = "E00700001F3B9A02";

std::string describe(const std::vector<std::string>& args) {
    std::string text = "rfidctl";
    for (const std::string& arg : args) {
        text += " " + arg;
    }
    return text;
}

TEST(Iso15693CliTest, PageOperationsPrintTheLogLinesAndExitByTheReply) {
    struct Case {
        std::vector<std::string> args;
        int status;
        Lines lines;
    };
    const std::vector<Case> cases = {
        {{kOneTag, "iso15693", "read"},
         0,
         {"操作成功   <T>", "标志位为：00",
          "读卡返回数据为：0316D101125402656E48656C6C6F2C2076696369", ""}},
        {{kOneTag, "iso15693", "info"},
         0,
         {"操作成功   <T>", "  Flags值为： 00", "  INFO Flags值为： 0F",
          "  卡UID值为： D4316C2A500104E0", "  DSFID值为： 00", "  AFI值为： 00",
          "  Other fields值为： 1B0301", ""}},
        {{kThreeTags, "iso15693", "read"}, 1, {"读卡失败   <T>", "接收卡数据出错....", ""}},
        {{kThreeTags, "iso15693", "read", "--mode", "uid", "--uid", kLockedUid, "--start", "00",
          "--count", "01"},
         0,
         {"操作成功   <T>", "标志位为：00", "读卡返回数据为：4C4F434B", ""}},
        // A UID without a mode addresses the tag by it.
        {{kThreeTags, "iso15693", "read", "--uid", kLockedUid, "--start", "00", "--count", "01"},
         0,
         {"操作成功   <T>", "标志位为：00", "读卡返回数据为：4C4F434B", ""}},
        {{kThreeTags, "iso15693", "write", "--mode", "uid", "--uid", kLockedUid, "--start", "00",
          "--count", "01", "AA BB CC DD"},
         1,
         {"写卡失败   <T>", "要操作的对象已经别锁定，不能进行修改....", ""}},
        {{kThreeTags, "iso15693", "afi", "write", "--mode", "UID", "--uid", kLockedUid},
         1,
         {"写AFI操作失败   <T>", "要操作的对象已经别锁定，不能进行修改....", ""}},
        // E0 first (as printed) or E0 last (as the air carries it): the same tag.
        {{kThreeTags, "iso15693", "read", "--mode", "uid", "--uid", "02 9A 3B 1F 00 00 07 E0",
          "--start", "00", "--count", "01"},
         0,
         {"操作成功   <T>", "标志位为：00", "读卡返回数据为：4C4F434B", ""}},
        {{kThreeTags, "iso15693", "read", "--mode", "uid"},
         1,
         {"读卡失败   <T>", "输入参数或者输入命令格式错误....", ""}},
        {{kThreeTags, "iso15693", "select"},
         1,
         {"选择卡操作失败   <T>", "输入参数或者输入命令格式错误....", ""}},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runRfidctl(c.args);
        EXPECT_EQ(run.status, c.status) << describe(c.args) << "\n" << run.out << run.err;
        EXPECT_EQ(shownLines(run.out), c.lines) << describe(c.args);
        EXPECT_EQ(run.err, "") << describe(c.args);
    }
}

// An unknown mode, or a UID the command would not send, is refused before anything is sent.
TEST(Iso15693CliTest, UnknownModeOrAUidNotSentIsRefused) {
    const struct {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"read", "--mode", "addressed"}, "--mode"},
        {{"read", "--mode", "ti", "--uid", kLockedUid},
         "--uid: a UID is sent only with --mode uid; leave --mode out or give uid"},
        {{"afi", "lock", "--mode", "philips", "--uid", kLockedUid},
         "a UID is sent only with --mode uid"},
        {{"security", "--mode", "other", "--uid", kLockedUid},
         "a UID is sent only with --mode uid"},
        {{"lock", "--uid", kLockedUid}, "--uid: this command carries no UID"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {kThreeTags, "--trace", "iso15693"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun run = runRfidctl(args);
        EXPECT_EQ(run.status, 64) << describe(args) << run.err;
        EXPECT_EQ(run.out, "") << describe(args);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << describe(args) << run.err;
    }
    // A batch's lines are checked one after another by one parser: a line without --uid is not
    // taken to carry the line before's.
    const ProgramRun batch = runRfidctl(
        {kThreeTags, "batch", "-"},
        "iso15693 read --uid " + kLockedUid + " --start 00 --count 01\niso15693 read --mode ti\n");
    EXPECT_EQ(batch.status, 1) << batch.err;
    EXPECT_EQ(batch.err, "");
}

TEST(Iso15693CliTest, UnknownModeOrAUidOfOtherThanEightBytesIsRefusedBeforeAnythingIsSent) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {kThreeTags, "iso15693", "read", "--mode", "addressed"},
             {kThreeTags, "iso15693", "read", "--mode", "uid", "--uid", "E0 07 00 00 1F 3B 9A"},
             {kThreeTags, "iso15693", "info", "--mode", "uid", "--uid", "E00700001F3B9A02G"},
         }) {
        const ProgramRun run = runRfidctl(args);
        EXPECT_EQ(run.status, 64) << describe(args) << "\n" << run.err;
        EXPECT_EQ(run.out, "") << describe(args);
    }
}

// Every command sends a UID least significant byte first, whichever order it was typed in.
TEST(Iso15693CliTest, UidGoesOutLeastSignificantByteFirst) {
    for (const std::string& uid : {kLockedUid, std::string("02 9A 3B 1F 00 00 07 E0")}) {
        const ProgramRun run =
            runRfidctl({kThreeTags, "--trace", "iso15693", "info", "--mode", "uid", "--uid", uid});
        EXPECT_EQ(run.status, 0) << uid << "\n" << run.err;
        EXPECT_NE(run.out.find("1B22029A3B1F000007E0"), std::string::npos) << uid << run.out;
    }
}

// A script loops over the tags the inventory lists, selecting each and reading it by the
// select flag.
TEST(Iso15693CliTest, InventoryUidsFeedAddressedCommands) {
    const ProgramRun listed = runRfidctl({kThreeTags, "iso15693", "inventory", "--uids"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(shownLines(listed.out), (Lines{"E00401502A6C31D4", kLockedUid, "E0162400008E4419"}));
    const ProgramRun run = runRfidctl(
        {kThreeTags, "batch", "-"}, "iso15693 select --uid " + kLockedUid +
                                        "\niso15693 security --mode other --start 00 --count 05\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(shownLines(run.out), (Lines{"选择卡操作成功   <T>", "", "", "操作成功   <T>",
                                          "标志位为：00", "块安全位状态为：0101010100", ""}));
}

}  // namespace
}  // namespace rfid
