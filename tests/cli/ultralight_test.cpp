// rfidctl ultralight as a process on the simulated reader: the page's operations with their log
// lines and exit statuses, the dump with its NDEF record, and a restore onto a fresh card read
// back by a second dump.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/program_run.h"
#include "support/test_folder.h"

namespace rfid {
namespace {

namespace fs = std::filesystem;
using testing::ProgramRun;
using testing::runRfidctl;
using testing::shownLines;
using Lines = std::vector<std::string>;

const std::string kFields = SIM_FIELDS_DIR;
const std::string kField = "--sim=" + kFields + "/ultralight.json";
const std::string kUid = "04A35C1E7B2980";

std::string describe(const std::vector<std::string>& args) {
    std::string text = "rfidctl";
    for (const std::string& arg : args) {
        text += " " + arg;
    }
    return text;
}

// The lines of pages 04 on.
Lines dataPages(const Lines& lines) {
    Lines pages;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(pages), [](const std::string& l) {
        return l.starts_with("page ") && !l.starts_with("page 00") && !l.starts_with("page 01") &&
               !l.starts_with("page 02") && !l.starts_with("page 03");
    });
    return pages;
}

bool holds(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class UltralightCliTest : public testing::FolderTest {};

TEST_F(UltralightCliTest, PageOperationsPrintTheLogLinesAndExitByTheReply) {
    struct Case {
        std::vector<std::string> args;
        int status;
        Lines lines;
    };
    const std::vector<Case> cases = {
        {{kField, "ultralight", "uid"}, 0, {"读卡号 操作成功   <T>", "卡号为:" + kUid, ""}},
        {{kField, "ultralight", "read"},
         0,
         {"读卡 操作成功   <T>", "读卡返回数据为: 04A35C731E7B2980CC480000E1100600",
          "卡ID号为:" + kUid, ""}},
        {{kField, "ultralight", "read", "4"},
         0,
         {"读卡 操作成功   <T>", "读卡返回数据为: 0315D1011155046578616D706C652E63",
          "卡ID号为:" + kUid, ""}},
        {{kField, "ultralight", "read", "16"},
         1,
         {"读卡失败   <T>", "要操作的BLOCK不存在....", ""}},
        {{kField, "ultralight", "write"}, 0, {"写卡操作成功   <T>", "卡号为:" + kUid, ""}},
        {{kField, "ultralight", "write", "1", "FF FF FF FF"},
         1,
         {"写卡操作失败   <T>", "要操作的对象已经别锁定，不能进行修改....", ""}},
        // nothing is selected in a fresh reader
        {{kField, "ultralight", "halt"}, 1, {"HALT操作失败   <T>", "卡不存在....", ""}},
        {{"--sim", "ultralight", "uid"}, 1, {"读卡ID号操作失败   <T>", "卡不存在....", ""}},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runRfidctl(c.args);
        EXPECT_EQ(run.status, c.status) << describe(c.args) << "\n" << run.out << run.err;
        EXPECT_EQ(shownLines(run.out), c.lines) << describe(c.args);
        EXPECT_EQ(run.err, "") << describe(c.args);
    }
}

TEST_F(UltralightCliTest, PageNumberIsCheckedBeforeAnythingIsSent) {
    const std::pair<const char*, const char*> cases[] = {
        {"256", "256 is not a whole number from 0 to 255"},
        {"-1", ""},
        {"0A", "0A is not a whole number from 0 to 255"},
        {"4 5", "4 5 is not a whole number from 0 to 255"},
        {"", " is not a whole number from 0 to 255"},
    };
    for (const auto& [page, says] : cases) {
        const ProgramRun run = runRfidctl({kField, "--trace", "ultralight", "read", page});
        EXPECT_EQ(run.status, 64) << page << run.err;
        EXPECT_EQ(run.out, "") << page;
        EXPECT_NE(run.err.find(says), std::string::npos) << page << run.err;
    }
    // Blanks around the number, as a script's quoting leaves them, are no part of it.
    const ProgramRun blanks = runRfidctl({kField, "ultralight", "read", " 4 "});
    EXPECT_EQ(blanks.status, 0) << blanks.err;
    EXPECT_EQ(shownLines(blanks.out),
              shownLines(runRfidctl({kField, "ultralight", "read", "4"}).out));
}

// A halted card answers only "All"; the write is read back.
TEST_F(UltralightCliTest, WriteIsReadBackAndHaltedCardAnswersOnlyAll) {
    const std::string oneCard = path("one.json");
    std::ofstream(oneCard)
        << R"({"cards": [{"family": "ultralight", "uid": "04 A3 5C 1E 7B 29 80"}]})";
    const ProgramRun run =
        runRfidctl({"--sim=" + oneCard, "batch", "-"},
                   "ultralight write 12 DE AD BE EF\nultralight halt\nultralight read 12\n"
                   "ultralight read 12 --all\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(shownLines(run.out),
              (Lines{"写卡操作成功   <T>", "卡号为:" + kUid, "", "HALT操作成功   <T>", "",
                     "读卡失败   <T>", "卡不存在....", "", "读卡 操作成功   <T>",
                     "读卡返回数据为: DEADBEEF" + std::string(24, '0'), "卡ID号为:" + kUid, ""}));
}

TEST_F(UltralightCliTest, DumpDecodesTheNdefRecord) {
    const ProgramRun run = runRfidctl({kField, "ultralight", "dump"});
    EXPECT_EQ(run.status, 0) << run.err;
    const Lines lines = shownLines(run.out);
    for (const char* line :
         {"card 04 A3 5C 1E 7B 29 80, Ultralight, 16 pages", "page 03: E1 10 06 00  OTP",
          "lock bytes 00 00: read-only pages 00-01", "frozen: no lock bits",
          "NDEF: version 1.0, data area 48 bytes, readable, writable",
          "record 1: URI https://example.com/rfid"}) {
        EXPECT_TRUE(holds(lines, line)) << line << "\n" << run.out;
    }
}

TEST_F(UltralightCliTest, RestoreOntoAFreshCardGivesTheSamePagesFrom4On) {
    for (const char* name : {"card.json", "card.bin"}) {
        const std::string image = path(name);
        const ProgramRun dumped = runRfidctl({kField, "ultralight", "dump", "-o", image});
        ASSERT_EQ(dumped.status, 0) << dumped.err;
        ASSERT_TRUE(
            holds(shownLines(dumped.out),
                  "wrote " + image + ": " + std::to_string(fs::file_size(image)) + " bytes"));

        const std::string fresh = path("fresh.json");
        std::ofstream(fresh) << R"({"cards": [{"family": "ultralight"}]})";
        const ProgramRun restored =
            runRfidctl({"--sim=" + fresh, "batch", "-"},
                       "ultralight restore " + image + "\nultralight dump\n");
        EXPECT_EQ(restored.status, 0) << name << restored.err;
        EXPECT_EQ(restored.err, "") << name;
        const Lines lines = shownLines(restored.out);
        EXPECT_TRUE(holds(lines, "written: pages 04-0F")) << name << restored.out;
        // Page 3 holds the capability container, and OTP is written only with --lock.
        EXPECT_TRUE(holds(lines, "no NFC capability container in page 03")) << name;
        EXPECT_EQ(dataPages(lines), dataPages(shownLines(dumped.out))) << name;
    }
}

TEST_F(UltralightCliTest, RestoreWithLockWarnsFirst) {
    const std::string image = path("card.json");
    ASSERT_EQ(runRfidctl({kField, "ultralight", "dump", "-o", image}).status, 0);
    const ProgramRun run = runRfidctl({kField, "ultralight", "restore", image, "--lock"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.err.starts_with("rfidctl: warning: --lock")) << run.err;
    EXPECT_TRUE(holds(shownLines(run.out), "written: pages 02-0F")) << run.out;
}

TEST_F(UltralightCliTest, RestoreRefusesAFileThatIsNoUltralightImage) {
    const std::string image = path("other.bin");
    std::ofstream(image, std::ios::binary) << std::string(100, '\0');
    const ProgramRun run = runRfidctl({kField, "--trace", "ultralight", "restore", image});
    EXPECT_EQ(run.status, 64);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.ends_with("; nothing was written\n")) << run.err;
}

}  // namespace
}  // namespace rfid
