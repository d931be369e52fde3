// rfidctl mifare as a process on the simulated reader: the page's operations with their log
// lines and exit statuses, the trailer guard, whole-card dumps and where they write, restores,
// and offline decode.
// Each process loads a fresh simulator, so whatever must see an earlier command's effect runs
// in one batch.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli/program_run.h"
#include "support/test_folder.h"
#include "support/unwrapped_lines.h"

namespace rfid {
namespace {

namespace fs = std::filesystem;
using testing::ProgramRun;
using testing::runRfidctl;
using testing::shownLines;
using Lines = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;

const std::string kFields = SIM_FIELDS_DIR;
const std::string kS50Field = "--sim=" + kFields + "/mifare.json";
const std::string kS70Field = "--sim=" + kFields + "/mifare-s70.json";

// The keys of sector 2 of mifare.json, which no preset opens.
const std::string kSector2KeyA = "4D3A99C351DD";
const std::string kSector2KeyB = "1A982C7E459A";

std::string describe(const std::vector<std::string>& args) {
    std::string text = "rfidctl";
    for (const std::string& arg : args) {
        text += " " + arg;
    }
    return text;
}

// Whether `lines` holds `wanted` in this order, other lines between them allowed.
bool holdsInOrder(const Lines& lines, const Lines& wanted) {
    auto at = lines.begin();
    for (const std::string& line : wanted) {
        at = std::find(at, lines.end(), line);
        if (at == lines.end()) {
            return false;
        }
        ++at;
    }
    return true;
}

std::string joinLines(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

class MifareCliTest : public testing::FolderTest {
protected:
    std::string file(const std::string& name, const std::string& text) const {
        const fs::path path = dir / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    static Bytes bytesOf(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // A key file in which the sector's key stands second, behind one that opens nothing.
    std::string keyFile() const {
        return file("keys.txt",
                    "# tried in this order\nA0A1A2A3A4A5\n" + kSector2KeyA +
                        "  # sector 2, key A\n1A 98 2C 7E 45 9A\r\nFF FF FF FF FF FF\n");
    }
};

TEST_F(MifareCliTest, PageOperationsPrintTheLogLinesAndExitByTheReply) {
    const std::string data64 =
        "48656C6C6F2066726F6D2053353021200000000000000000000000000000000000000000000000000000000"
        "000000000000000000000FF078069FFFFFFFFFFFF";
    struct Case {
        std::vector<std::string> args;
        int status;
        Lines lines;
    };
    const std::vector<Case> cases = {
        {{kS50Field, "mifare", "read"},
         0,
         {"操作成功   <T>", "卡号为:3E5A91C7", "卡的数据为:" + data64, ""}},
        {{kS50Field, "mifare", "read", "--start", "08", "--count", "01", "--key",
          "4D 3A 99 C3 51 DD"},
         0,
         {"操作成功   <T>", "卡号为:3E5A91C7", "卡的数据为:536563746F722032207365637265742E", ""}},
        // the presets do not open sector 2
        {{kS50Field, "mifare", "read", "--start", "08"},
         1,
         {"读卡失败   <T>", "密码认证没通过....", ""}},
        // a fresh card's key B can be read: it authenticates, and the card refuses the read
        {{kS50Field, "mifare", "read", "--key-b"}, 1, {"读卡失败   <T>", "接收卡数据出错....", ""}},
        {{kS50Field, "mifare", "read", "--start", "40"},
         1,
         {"读卡失败   <T>", "要操作的BLOCK不存在....", ""}},
        // the write's report ends without a line break, as the page's does
        {{kS50Field, "mifare", "write"}, 0, {"操作成功   <T>", "卡号为:3E5A91C7"}},
        // sector 2: key A reads, only key B writes
        {{kS50Field, "mifare", "write", "--start", "08", "--key", kSector2KeyA},
         1,
         {"读卡失败   <T>", "要操作的对象已经别锁定，不能进行修改....", ""}},
        {{kS50Field, "mifare", "write", "--start", "08", "--key-b", "--key", kSector2KeyB},
         0,
         {"操作成功   <T>", "卡号为:3E5A91C7"}},
        {{kS50Field, "mifare", "value", "init"},
         0,
         {"操作成功   <T>", "返回卡ID号为:3E5A91C7", ""}},
        // block 4 holds 34816 (00 88 00 00 as stored); the change is 00 20 00 00
        {{kS50Field, "mifare", "value", "inc"},
         0,
         {"操作成功   <T>", "返回卡ID号为:3E5A91C7", "剩余值为为: 00A80000", ""}},
        {{kS50Field, "mifare", "value", "dec", "00", "08", "00", "00"},
         0,
         {"操作成功   <T>", "返回卡ID号为:3E5A91C7", "剩余值为为: 00800000", ""}},
        {{kS50Field, "mifare", "value", "inc", "--sector", "03"},
         1,
         {"读卡失败   <T>", "在块初始化中出现错误...", ""}},
        {{kS50Field, "mifare", "uid"},
         0,
         {"操作成功   <T>", "", "返回卡号为:3E5A91C7", "检测到的卡的数量为一张卡..", ""}},
        {{"--sim=" + kFields + "/mifare-two.json", "mifare", "uid"},
         0,
         {"操作成功   <T>", "", "返回卡号为:21436587", "检测到的卡的数量为多张卡..", ""}},
        // nothing is selected in a fresh reader
        {{kS50Field, "mifare", "halt"}, 1, {"HALT操作失败   <T>", "卡不存在....", ""}},
        {{"--sim", "mifare", "read"}, 1, {"读卡失败   <T>", "卡不存在....", ""}},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runRfidctl(c.args);
        EXPECT_EQ(run.status, c.status) << describe(c.args) << "\n" << run.out << run.err;
        EXPECT_EQ(shownLines(run.out), c.lines) << describe(c.args);
        EXPECT_EQ(run.err, "") << describe(c.args);
    }
}

// --halt and --all act on the card: a halted card answers only "All".
TEST_F(MifareCliTest, HaltedCardAnswersOnlyAll) {
    const ProgramRun run =
        runRfidctl({kS50Field, "batch", "-"},
                   "mifare uid --halt\nmifare uid\nmifare read --start 04 --count 01\n"
                   "mifare uid --all\nmifare halt\nmifare read --all --start 04 --count 01\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(shownLines(run.out), (Lines{"操作成功   <T>",
                                          "",
                                          "返回卡号为:3E5A91C7",
                                          "检测到的卡的数量为一张卡..",
                                          "",
                                          "读卡号操作失败   <T>",
                                          "卡不存在....",
                                          "",
                                          "读卡失败   <T>",
                                          "卡不存在....",
                                          "",
                                          "操作成功   <T>",
                                          "",
                                          "返回卡号为:3E5A91C7",
                                          "检测到的卡的数量为一张卡..",
                                          "",
                                          "HALT操作成功   <T>",
                                          "",
                                          "操作成功   <T>",
                                          "卡号为:3E5A91C7",
                                          "卡的数据为:00880000FF77FFFF0088000004FB04FB",
                                          ""}));
}

// A write that would give a trailer access bytes without their inverted copies is refused
// before anything is sent, naming the block; a well-formed trailer goes out without a word.
TEST_F(MifareCliTest, TrailerGuardRefusesALockingWrite) {
    const std::string fresh = "FFFFFFFFFFFF FF078069 FFFFFFFFFFFF";
    const std::string locking = "FFFFFFFFFFFF FF078169 FFFFFFFFFFFF";
    const std::string data = "00112233445566778899AABBCCDDEEFF";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string says;  // on stderr; empty: nothing
    };
    const std::vector<Case> cases = {
        {{"mifare", "write", "--start", "07", locking}, 64, "block 07 is the trailer of sector 01"},
        // the trailer is the second of two blocks
        {{"mifare", "write", "--start", "06", "--count", "02", data, locking},
         64,
         "block 07 is the trailer of sector 01"},
        {{"mifare", "write", "--start", "07", "FFFFFFFFFFFF 00000000 FFFFFFFFFFFF"}, 64, "--force"},
        {{"mifare", "write", "--start", "07", fresh}, 0, ""},
        // block 06 is no trailer: its bytes are data
        {{"mifare", "write", "--start", "06", locking}, 0, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {kS50Field, "--trace"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun run = runRfidctl(args);
        EXPECT_EQ(run.status, c.status) << describe(args) << "\n" << run.err;
        if (c.says.empty()) {
            EXPECT_EQ(run.err, "") << describe(args);
        } else {
            EXPECT_NE(run.err.find(c.says), std::string::npos) << describe(args) << "\n" << run.err;
            // refused before the frame went out
            EXPECT_EQ(run.out, "") << describe(args);
        }
    }
}

TEST_F(MifareCliTest, TrailerGuardLeavesTheCardAsItWasAndForceWrites) {
    const std::string locking = "mifare write --start 07 FFFFFFFFFFFF FF078169 FFFFFFFFFFFF";
    const std::string readSector1 = "mifare read --start 04\n";
    // refused: the sector still opens and its trailer reads as before; the batch goes on and
    // still exits 64
    const ProgramRun refused = runRfidctl({kS50Field, "batch", "-"}, locking + "\n" + readSector1);
    EXPECT_EQ(refused.status, 64);
    EXPECT_NE(refused.err.find("block 07"), std::string::npos) << refused.err;
    EXPECT_EQ(shownLines(refused.out), (Lines{"操作成功   <T>", "卡号为:3E5A91C7",
                                              "卡的数据为:00880000FF77FFFF0088000004FB04FB" +
                                                  std::string(76, '0') + "FF078069FFFFFFFFFFFF",
                                              ""}));
    // forced: written, and the sector is locked for good
    const ProgramRun forced =
        runRfidctl({kS50Field, "batch", "-"}, locking + " --force\n" + readSector1);
    EXPECT_EQ(forced.status, 1) << forced.err;
    EXPECT_EQ(forced.err, "");
    EXPECT_EQ(shownLines(forced.out), (Lines{"操作成功   <T>", "卡号为:3E5A91C7", "读卡失败   <T>",
                                             "密码认证没通过....", ""}));
}

// The S50 of mifare.json: every key found, the key file's second key included, every block
// decoded, and the dump file with the keys put into the trailers.
TEST_F(MifareCliTest, DumpOfAnS50FindsEveryKey) {
    const std::string out = path("s50.bin");
    const ProgramRun run =
        runRfidctl({kS50Field, "mifare", "dump", "--keys", keyFile(), "-o", out});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const Lines lines = shownLines(run.out);
    EXPECT_TRUE(holdsInOrder(
        lines,
        {"sector 00: key A FF FF FF FF FF FF, key B FF FF FF FF FF FF (read from the trailer)",
         "  block 00  3E 5A 91 C7 32 08 04 00 62 63 64 65 66 67 68 69",
         "            manufacturer block: UID 3E 5A 91 C7, BCC 32 (matches), SAK 08, ATQA 04 00",
         "  block 04  00 88 00 00 FF 77 FF FF 00 88 00 00 04 FB 04 FB  value 34816 (0x00008800), "
         "address 04",
         "sector 02: key A 4D 3A 99 C3 51 DD, key B 1A 98 2C 7E 45 9A",
         "  block 08  53 65 63 74 6F 72 20 32 20 73 65 63 72 65 74 2E",
         "  block 0B  4D 3A 99 C3 51 DD 78 77 88 69 1A 98 2C 7E 45 9A",
         "            access bytes 78 77 88 well formed, general-purpose byte 69",
         "            blocks 08-0A (100): read key A or B, write key B, increment never,",
         "              decrement/transfer/restore never",
         "            trailer 0B (011): key A read never, write key B; access bits read key A or "
         "B,",
         "              write key B; key B read never, write key B",
         "sector 0F: key A FF FF FF FF FF FF, key B FF FF FF FF FF FF (read from the trailer)",
         // the transport conditions of sectors 01 to 0F are those of sector 00
         "            rights as sector 00 (the same access bytes)", "sector  key  blocks read",
         "    00  A    4 of 4", "    02  A+B  4 of 4",
         "card 3E 5A 91 C7, S50 (1 KB): 64 of 64 blocks read", "wrote " + out + ": 1024 bytes"}))
        << joinLines(lines);
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), 100u) << line;
    }

    const Bytes dump = bytesOf(out);
    ASSERT_EQ(dump.size(), 1024u);
    const auto block = [&dump](int n) {
        return Bytes(dump.begin() + 16 * n, dump.begin() + 16 * n + 16);
    };
    EXPECT_EQ(block(0x0B), (Bytes{0x4D, 0x3A, 0x99, 0xC3, 0x51, 0xDD, 0x78, 0x77, 0x88, 0x69, 0x1A,
                                  0x98, 0x2C, 0x7E, 0x45, 0x9A}));
    // key A reads back as zeros from the card; the dump holds the key that opened the sector
    EXPECT_EQ(block(0x3F), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 0x80, 0x69, 0xFF,
                                  0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(block(0x08)[0], 0x53);
}

TEST_F(MifareCliTest, DumpOfAnS70ReadsItsLargeSectors) {
    const std::string out = path("s70.bin");
    const ProgramRun run =
        runRfidctl({kS70Field, "mifare", "dump", "--keys", keyFile(), "-o", out});
    EXPECT_EQ(run.status, 0) << run.err;
    const Lines lines = shownLines(run.out);
    EXPECT_TRUE(holdsInOrder(
        lines,
        {"  block 00  8C 21 D4 07 7E 18 02 00 62 63 64 65 66 67 68 69",
         "            manufacturer block: UID 8C 21 D4 07, BCC 7E (matches), SAK 18, ATQA 02 00",
         "sector 1F: key A FF FF FF FF FF FF, key B FF FF FF FF FF FF (read from the trailer)",
         "sector 20: key A FF FF FF FF FF FF, key B FF FF FF FF FF FF (read from the trailer)",
         "  block 80  E8 03 00 00 17 FC FF FF E8 03 00 00 80 7F 80 7F  value 1000 (0x000003E8), "
         "address 80",
         "            blocks 80-8E (000): read key A or B, write key A or B, increment key A or B,",
         "              decrement/transfer/restore key A or B",
         "  block C8  53 37 30 20 6C 61 72 67 65 20 73 65 63 74 6F 72",
         "sector 27: key A FF FF FF FF FF FF, key B FF FF FF FF FF FF (read from the trailer)",
         "  block FF  FF FF FF FF FF FF FF 07 80 69 FF FF FF FF FF FF",
         "            access bytes FF 07 80 well formed, general-purpose byte 69",
         "            rights as sector 20 (the same access bytes)",
         "card 8C 21 D4 07, S70 (4 KB): 256 of 256 blocks read", "wrote " + out + ": 4096 bytes"}))
        << joinLines(lines);
    EXPECT_EQ(bytesOf(out).size(), 4096u);
}

// With two cards in the field, standard error names the one a dump reads or a restore writes;
// the first card of mifare-two.json answers first.
TEST_F(MifareCliTest, SeveralCardsAreNamedOnStandardError) {
    const std::string two = "--sim=" + kFields + "/mifare-two.json";
    const std::string image = path("two.json");
    const ProgramRun dump = runRfidctl({two, "mifare", "dump", "-o", image});
    EXPECT_EQ(dump.status, 0) << dump.err;
    EXPECT_EQ(dump.err,
              "rfidctl: several cards are in the field: reading the one with UID 21 43 65 87, "
              "which answers first\n");
    const ProgramRun restore = runRfidctl({two, "mifare", "restore", image});
    EXPECT_EQ(restore.status, 0) << restore.err;
    EXPECT_EQ(restore.err,
              "rfidctl: several cards are in the field: writing to the one with UID 21 43 65 87, "
              "which answers first\n");
    EXPECT_EQ(runRfidctl({kS50Field, "mifare", "dump"}).err, "");
}

// A card with a 7-byte UID: the replies' card number holds its first four bytes, block 0 the
// whole UID, which the dump's image keeps and the restore compares.
TEST_F(MifareCliTest, SevenByteUidIsKeptWhole) {
    const std::string seven = "--sim=" + kFields + "/mifare-7byte.json";
    const std::string image = path("seven.json");
    const ProgramRun dump = runRfidctl({seven, "mifare", "dump", "-o", image});
    EXPECT_EQ(dump.status, 0) << dump.err;
    const Lines lines = shownLines(dump.out);
    EXPECT_TRUE(holdsInOrder(
        lines,
        {"  block 00  04 51 6B 72 3B 4D 80 08 44 00 62 63 64 65 66 67",
         "            manufacturer block: UID 04 51 6B 72 3B 4D 80 (7 bytes, no BCC), SAK 08, ATQA "
         "44 00",
         "card 04 51 6B 72, S50 (1 KB): 64 of 64 blocks read"}))
        << joinLines(lines);
    std::ifstream in(image);
    const std::string json{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(json.find(R"("uid": "04 51 6B 72 3B 4D 80")"), std::string::npos) << json;

    const auto blank = [this](const std::string& uid) {
        return "--sim=" + file("blank.json",
                               R"({"cards": [{"family": "mifare-s50", "uid": ")" + uid + R"("}]})");
    };
    // The same first four bytes: only the whole UID tells the cards apart.
    const ProgramRun other =
        runRfidctl({blank("04 51 6B 72 3B 4D 81"), "mifare", "restore", image});
    EXPECT_EQ(other.status, 0) << other.err;
    EXPECT_NE(other.err.find("card 04 51 6B 72 3B 4D 81 is not the dump's card 04 51 6B 72 3B 4D "
                             "80: writing to it all the same"),
              std::string::npos)
        << other.err;
    const ProgramRun same = runRfidctl({blank("04 51 6B 72 3B 4D 80"), "mifare", "restore", image});
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(same.err.find("is not the dump's card"), std::string::npos) << same.err;
}

// What a dump could not read is reported, not guessed, and the exit status says so.
TEST_F(MifareCliTest, DumpReportsWhatItCouldNotRead) {
    // sector 5: key A reads nothing (data code 011: key B reads and writes), key B is not given
    const std::string locked = file("locked.json",
                                    R"({"cards": [{"family": "mifare-s50", "uid": "01 02 03 04",
            "sectors": {"5": {"access": "0F 00 FF 69", "key_b": "11 22 33 44 55 66"}}}]})");
    struct Case {
        std::vector<std::string> args;
        int status;
        Lines lines;  // in this order, among others
    };
    const std::vector<Case> cases = {
        {{kS50Field, "mifare", "dump"},
         3,
         {"sector 02: not read: no key opened it (3 keys tried as key A and as key B)",
          "card 3E 5A 91 C7, S50 (1 KB): 60 of 64 blocks read; not read: blocks 08-0B"}},
        {{"--sim=" + locked, "mifare", "dump"},
         3,
         {"sector 05: key A FF FF FF FF FF FF, key B not found",
          "  block 14  not read: the access conditions refuse key A; no key B was found",
          "  block 16  not read: the access conditions refuse key A; no key B was found",
          "  block 17  FF FF FF FF FF FF 0F 00 FF 69 00 00 00 00 00 00",
          "            access bytes 0F 00 FF well formed, general-purpose byte 69",
          "card 01 02 03 04, S50 (1 KB): 61 of 64 blocks read; not read: blocks 14-16"}},
        {{"--sim=" + locked, "mifare", "dump", "--keys",
          file("b.txt", "FFFFFFFFFFFF\n112233445566\n")},
         0,
         {"sector 05: key A FF FF FF FF FF FF, key B 11 22 33 44 55 66",
          "card 01 02 03 04, S50 (1 KB): 64 of 64 blocks read"}},
        // told it is a 4k card, the S50 has no sector 10 (hex)
        {{kS50Field, "mifare", "dump", "--size", "4K", "--keys", keyFile()},
         3,
         {"sectors 10-27 are not on this card: block 40 does not exist",
          "card 3E 5A 91 C7, S70 (4 KB): 64 of 256 blocks read; not read: blocks 40-FF"}},
        {{kS70Field, "mifare", "dump", "--size", "1k"},
         0,
         {"card 8C 21 D4 07, S50 (1 KB): 64 of 64 blocks read"}},
        {{"--sim", "mifare", "dump"},
         1,
         {"stopped at sector 00: the reader answered 83 卡不存在....", "nothing read"}},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runRfidctl(c.args);
        EXPECT_EQ(run.status, c.status) << describe(c.args) << "\n" << run.err;
        EXPECT_TRUE(holdsInOrder(shownLines(run.out), c.lines)) << describe(c.args) << "\n"
                                                                << run.out;
    }
}

// The dump file is replaced whole or not at all.
TEST_F(MifareCliTest, DumpFileIsWrittenWholeOrNotAtAll) {
    const std::string earlier = "an earlier dump";
    const std::string kept = file("kept.bin", earlier);
    const ProgramRun noCard = runRfidctl({"--sim", "mifare", "dump", "-o", kept});
    EXPECT_EQ(noCard.status, 1);
    EXPECT_TRUE(holdsInOrder(shownLines(noCard.out), {kept + " not written: nothing was read"}));
    EXPECT_EQ(bytesOf(kept), Bytes(earlier.begin(), earlier.end()));

    // a file that cannot be made stops the dump before anything is sent
    const std::string nowhere = path("no/such/folder/dump.bin");
    const ProgramRun unwritable =
        runRfidctl({kS50Field, "--trace", "mifare", "dump", "-o", nowhere});
    EXPECT_EQ(unwritable.status, 64);
    EXPECT_EQ(unwritable.out, "");
    EXPECT_NE(unwritable.err.find("cannot write " + nowhere), std::string::npos) << unwritable.err;

    const ProgramRun replaced =
        runRfidctl({kS50Field, "mifare", "dump", "--keys", keyFile(), "-o", kept});
    EXPECT_EQ(replaced.status, 0);
    EXPECT_EQ(bytesOf(kept).size(), 1024u);
    // no temporary file is left beside it and the key file
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

// What the dump writes to, named by -o, after symbolic links. Every row's target lives in the
// test's own folder (as root, its device nodes too), and no temporary file may be left there.
class MifareDumpTargetTest : public MifareCliTest {
protected:
    void TearDown() override {
        for (const fs::path& at : mounted_) {
            ::umount(at.c_str());
        }
        for (const fs::path& at : locked_) {
            fs::permissions(at, fs::perms::owner_all);
        }
        MifareCliTest::TearDown();
    }

    static bool root() { return ::geteuid() == 0; }

    // A folder of its own file system of `options`; empty when it cannot be mounted (not root).
    std::string mounted(const std::string& name, const std::string& options) {
        const fs::path at = dir / name;
        fs::create_directories(at);
        if (!root() || ::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            return {};
        }
        mounted_.push_back(at);
        return at.string();
    }

    // A folder in which no file can be made: a read-only mount as root, who may write in any
    // folder the rights forbid, else a folder without write rights.
    std::string readOnlyFolder() {
        if (root()) {
            return mounted("read-only", "ro,size=64k");
        }
        const fs::path at = dir / "read-only";
        fs::create_directories(at);
        fs::permissions(at, fs::perms::owner_read | fs::perms::owner_exec);
        locked_.push_back(at);
        return at.string();
    }

    // A file system with no byte left.
    std::string fullFolder() {
        const std::string at = mounted("full", "size=64k");
        if (!at.empty()) {
            std::ofstream filler(at + "/filler", std::ios::binary);
            const std::string chunk(4096, 'x');
            while (filler.write(chunk.data(), chunk.size())) {
            }
        }
        return at;
    }

    // A character device like /dev/null (minor 3) or /dev/full (7), named NAME.bin so that the
    // dump writes its binary form: as root, who could replace the real one, a node of its own in
    // the test's folder, else a link to the real one.
    std::string device(const std::string& name, unsigned minor) const {
        const fs::path at = dir / (name + ".bin");
        if (root()) {
            EXPECT_EQ(::mknod(at.c_str(), S_IFCHR | 0666, ::makedev(1, minor)), 0) << at;
        } else {
            fs::create_symlink("/dev/" + name, at);
        }
        return at.string();
    }

    // Hidden files left in the folder: temporary files of a dump.
    std::vector<std::string> leftovers() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(".")) {
                names.push_back(entry.path().string());
            }
        }
        return names;
    }

    static bool isCharacterDevice(const std::string& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
    }

private:
    std::vector<fs::path> mounted_;
    std::vector<fs::path> locked_;
};

// A target that cannot be written stops the dump before the first exchange: --trace would show
// every frame on standard output.
TEST_F(MifareDumpTargetTest, RefusedBeforeAnythingIsSent) {
    const std::string earlier = "an earlier dump";
    struct Case {
        std::string name;
        std::string target;
        std::string reason;  // after "cannot write TARGET: "
        std::string skip;    // why the row cannot be set up here; empty when it can
    };
    const std::string protectedFile = file("protected.bin", earlier);
    fs::permissions(protectedFile, fs::perms::owner_read);
    const std::string readOnly = readOnlyFolder();
    const std::string full = fullFolder();
    fs::create_directories(dir / "folder");
    const std::vector<Case> cases = {
        {"a folder", path("folder"), "Is a directory", ""},
        {"a folder named with a slash", path("folder") + "/", "Is a directory", ""},
        {"an empty name", "", "No such file or directory", ""},
        {"a missing folder", path("none/dump.bin"), "No such file or directory", ""},
        {"a read-only folder", readOnly + "/dump.bin",
         root() ? "Read-only file system" : "Permission denied",
         readOnly.empty() ? "mounting a read-only tmpfs failed" : ""},
        {"a full file system", full + "/dump.bin", "No space left on device",
         full.empty() ? "mounting a small tmpfs needs root" : ""},
        {"a write-protected file", protectedFile, "Permission denied",
         root() ? "root may write any file" : ""},
    };
    std::string skipped;
    for (const Case& c : cases) {
        if (!c.skip.empty()) {
            skipped += c.name + ": " + c.skip + "; ";
            continue;
        }
        const ProgramRun run = runRfidctl(
            {kS50Field, "--trace", "mifare", "dump", "--keys", keyFile(), "-o", c.target});
        EXPECT_EQ(run.status, 64) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_NE(run.err.find("cannot write " + c.target + ": " + c.reason), std::string::npos)
            << c.name << "\n"
            << run.err;
    }
    EXPECT_EQ(bytesOf(protectedFile), Bytes(earlier.begin(), earlier.end()));
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
    if (!skipped.empty()) {
        GTEST_SKIP() << "rows not run: " << skipped;
    }
}

TEST_F(MifareDumpTargetTest, WritesWhereTheNameLeads) {
    const std::string earlier = "an earlier dump";
    const std::string null = device("null", 3);
    const std::string devFull = device("full", 7);
    const std::string fifo = path("fifo.bin");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string real = file("real.bin", earlier);
    const std::string link = path("link.bin");
    fs::create_symlink("real.bin", link);
    const std::string dangling = path("dangling.bin");
    fs::create_symlink("new.bin", dangling);
    const std::string longName = path(std::string(251, 'd') + ".bin");
    const std::string kept = file("kept.bin", earlier);
    const std::string forced = file("forced.bin", earlier);
    const Bytes earlierBytes(earlier.begin(), earlier.end());

    struct Case {
        std::string name;
        std::string target;
        std::vector<std::string> more;  // after the target; without --keys sector 2 stays unread
        int status;
        std::string line;         // on standard output
        std::string error;        // on standard error; empty: nothing
        std::string written;      // the file that must hold the dump afterwards
        std::size_t writtenSize;  // its size: 1024, or the earlier content's when kept
    };
    const std::vector<Case> cases = {
        {"a device is written, not replaced",
         null,
         {"--keys", keyFile()},
         0,
         "wrote " + null + ": 1024 bytes",
         "",
         "",
         0},
        {"a device that takes no bytes is an output failure",
         devFull,
         {"--keys", keyFile()},
         74,
         "",
         "cannot write " + devFull + ": No space left on device",
         "",
         0},
        {"a FIFO is written, not replaced",
         fifo,
         {"--keys", keyFile()},
         0,
         "wrote " + fifo + ": 1024 bytes",
         "",
         "",
         0},
        {"a symbolic link is followed",
         link,
         {"--keys", keyFile()},
         0,
         "wrote " + link + ": 1024 bytes",
         "",
         real,
         1024},
        {"a link to no file yet makes its target",
         dangling,
         {"--keys", keyFile()},
         0,
         "wrote " + dangling + ": 1024 bytes",
         "",
         path("new.bin"),
         1024},
        {"a name of 255 bytes",
         longName,
         {"--keys", keyFile()},
         0,
         "wrote " + longName + ": 1024 bytes",
         "",
         longName,
         1024},
        {"an incomplete dump keeps an earlier file",
         kept,
         {},
         3,
         kept + " kept: this dump left blocks unread (--force replaces it all the same)",
         "",
         kept,
         earlier.size()},
        {"an incomplete dump replaces it with --force",
         forced,
         {"--force"},
         3,
         "wrote " + forced + ": 1024 bytes, the blocks not read as zeros",
         "",
         forced,
         1024},
        {"an incomplete dump makes a new file",
         path("new-partial.bin"),
         {},
         3,
         "wrote " + path("new-partial.bin") + ": 1024 bytes, the blocks not read as zeros",
         "",
         path("new-partial.bin"),
         1024},
    };
    for (const Case& c : cases) {
        Bytes fromFifo;
        std::thread reader;
        if (c.target == fifo) {
            reader = std::thread([&] {
                std::ifstream in(fifo, std::ios::binary);
                fromFifo.assign(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
            });
        }
        std::vector<std::string> args = {kS50Field, "mifare", "dump", "-o", c.target};
        args.insert(args.end(), c.more.begin(), c.more.end());
        const ProgramRun run = runRfidctl(args);
        if (reader.joinable()) {
            // Lets a reader still waiting for a writer go, should the dump never have opened it.
            if (const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0) {
                ::close(fd);
            }
            reader.join();
            EXPECT_EQ(fromFifo.size(), 1024u) << c.name;
        }
        EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.err;
        const Lines lines = shownLines(run.out);
        if (!c.line.empty()) {
            EXPECT_TRUE(holdsInOrder(lines, {c.line})) << c.name << "\n" << run.out;
        }
        if (c.status == 74) {
            EXPECT_EQ(run.out.find("wrote "), std::string::npos) << c.name;
        }
        EXPECT_EQ(run.err, c.error.empty() ? "" : "rfidctl: " + c.error + "\n") << c.name;
        if (!c.written.empty()) {
            EXPECT_EQ(bytesOf(c.written).size(), c.writtenSize) << c.name;
        }
    }
    EXPECT_TRUE(isCharacterDevice(null));
    EXPECT_TRUE(isCharacterDevice(devFull));
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_symlink(link) && fs::is_regular_file(real));
    EXPECT_TRUE(fs::is_symlink(dangling));
    EXPECT_EQ(bytesOf(kept), earlierBytes);
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

// A dump file that could not be written is not hidden by the lines of a batch after it.
TEST_F(MifareDumpTargetTest, BatchKeepsAnUnwrittenDumpInItsStatus) {
    const std::string script =
        "mifare dump --keys " + keyFile() + " -o " + device("full", 7) + "\naddress get\n";
    const ProgramRun run = runRfidctl({kS50Field, "batch", "-"}, script);
    EXPECT_EQ(run.status, 74) << run.err;
    EXPECT_TRUE(holdsInOrder(shownLines(run.out), {"系统地址为 : 00   <T>"})) << run.out;
}

// Standard output named as the target is written where the program's lines go, after them,
// not opened anew over them.
TEST_F(MifareDumpTargetTest, StandardOutputTakesTheBytesAfterTheLines) {
    const ProgramRun run =
        runRfidctl({kS50Field, "mifare", "dump", "--keys", keyFile(), "-o", "/dev/stdout"});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string summary = "card 3E 5A 91 C7, S50 (1 KB): 64 of 64 blocks read\n";
    const std::size_t bytesAt = run.out.find(summary);
    ASSERT_NE(bytesAt, std::string::npos) << run.out;
    const std::string wrote = "wrote /dev/stdout: ";
    const std::size_t wroteAt = run.out.rfind(wrote);
    ASSERT_NE(wroteAt, std::string::npos);
    const std::size_t size = std::stoul(run.out.substr(wroteAt + wrote.size()));
    EXPECT_GT(size, 0u);
    // the dump's bytes, between the summary and the line that counts them
    EXPECT_EQ(wroteAt, bytesAt + summary.size() + size);
    EXPECT_EQ(run.out.substr(wroteAt), wrote + std::to_string(size) + " bytes\n");
}

// SIGINT, SIGTERM, SIGHUP and SIGPIPE (a reader of its output that went away) end a dump without
// leaving its temporary file. The dump is held
// inside the card's reading by standard output, a pipe nobody reads, which its traced frames
// fill; a long key list that opens nothing gives it enough frames.
TEST_F(MifareDumpTargetTest, EndingSignalsLeaveNoTemporaryFile) {
    std::string keys;
    for (int i = 0; i < 3000; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "%012X\n", 0x100000 + i);
        keys += key;
    }
    const std::string keyList = file("many-keys.txt", keys);
    const std::string target = path("dump.bin");
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        testing::HeldRun run = testing::startRfidctlHeld(
            {kS50Field, "--trace", "mifare", "dump", "--keys", keyList, "-o", target}, 60000);
        EXPECT_TRUE(run.filled) << "the dump did not fill its output";
        EXPECT_EQ(leftovers().size(), 1u) << "the dump's temporary file is there while it runs";
        EXPECT_TRUE(run.endedBy(signal)) << strsignal(signal);
        EXPECT_EQ(leftovers(), std::vector<std::string>{}) << strsignal(signal);
        EXPECT_FALSE(fs::exists(target));
    }
}

// --repeat counts a whole dump or restore as one pass and one operation, failed when it left
// blocks undone: the keys it tried that did not open a sector are its work, not failures.
TEST_F(MifareCliTest, RepeatedDumpOrRestoreCountsEachAsOnePass) {
    const std::string dump = path("dump.bin");
    ASSERT_EQ(runRfidctl({kS50Field, "mifare", "dump", "--keys", keyFile(), "-o", dump}).status, 0);
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string tally;
    };
    const std::vector<Case> cases = {
        {{kS50Field, "--repeat", "3", "mifare", "dump", "--keys", keyFile()},
         0,
         "3 passes, 0 failed (status 01: 0, no reply: 0, damaged: 0)"},
        {{kS50Field, "--repeat", "2", "mifare", "dump"},
         3,
         "2 passes, 2 failed (status 01: 2, no reply: 0, damaged: 0)"},
        {{kS50Field, "--repeat", "2", "mifare", "restore", dump},
         0,
         "2 passes, 0 failed (status 01: 0, no reply: 0, damaged: 0)"},
        {{"--sim", "--repeat", "2", "mifare", "dump"},
         1,
         "2 passes, 2 failed (status 01: 2, no reply: 0, damaged: 0)"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runRfidctl(c.args);
        EXPECT_EQ(run.status, c.status) << describe(c.args);
        EXPECT_EQ(run.err.rfind("rfidctl: " + c.tally + ", ", 0), 0u) << describe(c.args) << "\n"
                                                                      << run.err;
    }
}

// Restore onto a blank card of the same UID, then a second dump in the same batch: the same
// bytes, trailers included with --trailers.
TEST_F(MifareCliTest, RestoreThenDumpGivesTheSameBytes) {
    struct Case {
        const char* name;
        std::string field;
        std::string blank;  // the family and UID of a fresh card
        bool trailers;
    };
    const Case cases[] = {
        {"S50 with trailers", kS50Field, R"("family": "mifare-s50", "uid": "3E 5A 91 C7")", true},
        {"S70 with trailers", kS70Field, R"("family": "mifare-s70", "uid": "8C 21 D4 07")", true},
        {"S50 without trailers", kS50Field, R"("family": "mifare-s50", "uid": "3E 5A 91 C7")",
         false},
    };
    for (const Case& c : cases) {
        const std::string first = path("first.bin");
        const std::string second = path("second.bin");
        const std::string keys = keyFile();
        ASSERT_EQ(runRfidctl({c.field, "mifare", "dump", "--keys", keys, "-o", first}).status, 0)
            << c.name;
        const std::string blank = file("blank.json", "{\"cards\": [{" + c.blank + "}]}");
        const std::string script = "mifare restore " + first + " --keys " + keys +
                                   (c.trailers ? " --trailers" : "") + "\nmifare dump --keys " +
                                   keys + " -o " + second + "\n";
        const ProgramRun run = runRfidctl({"--sim=" + blank, "batch", "-"}, script);
        EXPECT_EQ(run.status, 0) << c.name << "\n" << run.out << run.err;
        const Bytes dumped = bytesOf(first);
        const Bytes again = bytesOf(second);
        ASSERT_EQ(again.size(), dumped.size()) << c.name;
        for (std::size_t block = 0; block < dumped.size() / 16; ++block) {
            const bool trailer = block < 128 ? block % 4 == 3 : block % 16 == 15;
            const auto from = static_cast<std::ptrdiff_t>(16 * block);
            const Bytes was(dumped.begin() + from, dumped.begin() + from + 16);
            const Bytes is(again.begin() + from, again.begin() + from + 16);
            if (trailer && !c.trailers) {
                // a fresh trailer, with the key that opened it
                EXPECT_EQ(is, (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 0x80, 0x69,
                                     0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}))
                    << c.name << " block " << block;
            } else {
                EXPECT_EQ(is, was) << c.name << " block " << block;
            }
        }
    }
}

TEST_F(MifareCliTest, RestoreSaysWhatItWroteAndWhatNot) {
    const std::string keys = keyFile();
    const std::string full = path("full.bin");
    ASSERT_EQ(runRfidctl({kS50Field, "mifare", "dump", "--keys", keys, "-o", full}).status, 0);
    // key A of sector 2 known, key B not: the dump keeps zeros in its place
    const std::string keyAOnly = file("a.txt", "FFFFFFFFFFFF\n" + kSector2KeyA + "\n");
    const std::string partial = path("partial.bin");
    ASSERT_EQ(runRfidctl({kS50Field, "mifare", "dump", "--keys", keyAOnly, "-o", partial}).status,
              0);
    const std::string unread = path("unread.bin");
    ASSERT_EQ(runRfidctl({kS50Field, "mifare", "dump", "-o", unread}).status, 3);
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        Lines lines;
    };
    const std::vector<Case> cases = {
        {"sector 2 opens only with the dump's own keys, and writes with key B",
         {kS50Field, "mifare", "restore", full},
         0,
         {"sector 00: blocks 01-02 written with key A FF FF FF FF FF FF",
          "sector 02: blocks 08-0A written with key B 1A 98 2C 7E 45 9A",
          "card 3E 5A 91 C7: 47 of 47 blocks written; trailers left as they are (--trailers "
          "writes them)"}},
        {"key A opens sector 2 but may not write there",
         {kS50Field, "mifare", "restore", partial, "--keys", keyAOnly},
         3,
         {"sector 02: blocks 08-0A not written: the access conditions refuse it to every key "
          "that opened the sector",
          "card 3E 5A 91 C7: 44 of 47 blocks written; not written: blocks 08-0A; trailers left "
          "as they are (--trailers writes them)"}},
        {"sector 2 not in the dump: nothing of it is written",
         {kS50Field, "mifare", "restore", unread},
         0,
         {"sector 02 skipped: not in the dump",
          "card 3E 5A 91 C7: 44 of 44 blocks written; skipped, not in the dump: blocks 08-0A; "
          "trailers left as they are (--trailers writes them)"}},
        {"an S70 dump on an S50",
         {kS50Field, "mifare", "restore",
          [this] {
              const std::string s70 = path("s70.bin");
              runRfidctl({kS70Field, "mifare", "dump", "-o", s70});
              return s70;
          }()},
         3,
         {"sectors 10-27 are not on this card: block 40 does not exist",
          "card 3E 5A 91 C7: 44 of 215 blocks written; not written: blocks 08-0A, 40-42, 44-46, "
          "48-4A, 4C-4E, 50-52, 54-56, 58-5A, 5C-5E, 60-62, 64-66, 68-6A, 6C-6E, 70-72, 74-76, "
          "78-7A, 7C-7E, 80-8E, 90-9E, A0-AE, B0-BE, C0-CE, D0-DE, E0-EE, F0-FE; trailers left "
          "as they are (--trailers writes them)"}},
        {"no card",
         {"--sim", "mifare", "restore", full},
         1,
         {"stopped at sector 00 while writing blocks 01-02: the reader answered 83 卡不存在....; "
          "what it reached may be written in part",
          "no card answered: 0 of 47 blocks written; not written: blocks 01-02, 04-06, 08-0A, "
          "0C-0E, 10-12, 14-16, 18-1A, 1C-1E, 20-22, 24-26, 28-2A, 2C-2E, 30-32, 34-36, 38-3A, "
          "3C-3E; trailers left as they are (--trailers writes them)"}},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runRfidctl(c.args);
        EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.out << run.err;
        // long lines go on to lines indented by two blanks, none wider than 100 characters
        const Lines shown = shownLines(run.out);
        EXPECT_TRUE(holdsInOrder(testing::unwrapped(shown), c.lines)) << c.name << "\n" << run.out;
        for (const std::string& line : shown) {
            EXPECT_LE(line.size(), 100u) << c.name << ": " << line;
        }
    }
    // another card is named before anything is written, and written all the same
    const ProgramRun other = runRfidctl({kS50Field, "mifare", "restore", path("s70.bin")});
    EXPECT_EQ(other.err,
              "rfidctl: card 3E 5A 91 C7 is not the dump's card 8C 21 D4 07: writing to it all "
              "the same\n"
              "rfidctl: the card is an S50 (1 KB), the dump an S70 (4 KB): sectors 10-27 of the "
              "dump have no place on it\n");
}

// A dump that did not read a sector, or did not find its key B, restored with keys that open it:
// the card keeps its data and its key B, in every format the dump may be written in.
TEST_F(MifareCliTest, RestoreLeavesWhatTheDumpDidNotKnow) {
    const std::string keys = keyFile();
    const std::string keyAOnly = file("a.txt", "FFFFFFFFFFFF\n" + kSector2KeyA + "\n");
    struct Case {
        std::string name;
        std::vector<std::string> dumpKeys;
        Lines says;
    };
    const std::vector<Case> cases = {
        {"partial", {}, {"sector 02 skipped: not in the dump"}},
        {"keyb",
         {"--keys", keyAOnly},
         {"sector 02: blocks 08-0A written with key B 1A 98 2C 7E 45 9A;",
          "  trailer 0B skipped: key B not in the dump"}},
    };
    for (const Case& c : cases) {
        for (const std::string extension : {".json", ".bin", ".eml", ".txt"}) {
            const std::string name = c.name + extension;
            const std::string dump = path(name);
            std::vector<std::string> args = {kS50Field, "mifare", "dump", "-o", dump};
            args.insert(args.end(), c.dumpKeys.begin(), c.dumpKeys.end());
            const ProgramRun dumped = runRfidctl(args);
            ASSERT_EQ(dumped.status, c.dumpKeys.empty() ? 3 : 0) << name << dumped.err;
            if (extension == ".json") {
                const Bytes bytes = bytesOf(dump);
                const std::string json(bytes.begin(), bytes.end());
                for (const std::string field :
                     {"\"reader\": \"librfidsim.so\"", "\"dumped_at\": \"20",
                      "\"uid\": \"3E 5A 91 C7\""}) {
                    EXPECT_NE(json.find(field), std::string::npos) << field << "\n" << json;
                }
            }
            const ProgramRun run = runRfidctl(
                {kS50Field, "batch", "-"}, "mifare restore " + dump + " --trailers --keys " + keys +
                                               "\nmifare dump --keys " + keys + "\n");
            EXPECT_EQ(run.status, 0) << name << "\n" << run.out << run.err;
            EXPECT_EQ(run.err, "") << name;
            Lines expected = c.says;
            expected.insert(expected.end(),
                            {"sector 02: key A 4D 3A 99 C3 51 DD, key B 1A 98 2C 7E 45 9A",
                             "  block 08  53 65 63 74 6F 72 20 32 20 73 65 63 72 65 74 2E"});
            EXPECT_TRUE(holdsInOrder(shownLines(run.out), expected)) << name << "\n" << run.out;
        }
    }
}

// A dump another tool wrote, in the text form: its sector header, "--" for unread bytes.
TEST_F(MifareCliTest, RestoreReadsAForeignTextDump) {
    const std::string foreign = file("foreign.txt",
                                     "+Sector: 1\n"
                                     "466F726569676E20626C6F636B2E0000\n"
                                     "--------------------------------\n"
                                     "0102030405060708090A0B0C0D0E0F10\n"
                                     "FFFFFFFFFFFFFF078069FFFFFFFFFFFF\n");
    const ProgramRun run =
        runRfidctl({kS50Field, "batch", "-"},
                   "mifare restore " + foreign + "\nmifare read --start 04 --count 03\n");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(holdsInOrder(
        testing::unwrapped(shownLines(run.out)),
        {"sector 01: block 04 written with key A FF FF FF FF FF FF; block 05 skipped: not in the "
         "dump; block 06 written with key A FF FF FF FF FF FF",
         "card 3E 5A 91 C7: 2 of 2 blocks written; skipped, not in the dump: blocks 01-02,"
         " 05, 08-0A, 0C-0E, 10-12, 14-16, 18-1A, 1C-1E, 20-22, 24-26, 28-2A, 2C-2E, 30-32"
         ", 34-36, 38-3A, 3C-3E; trailers left as they are (--trailers writes them)"}))
        << run.out;
    // block 05 keeps the card's zeros
    EXPECT_NE(run.out.find("466F726569676E20626C6F636B2E0000" + std::string(32, '0') +
                           "0102030405060708090A0B0C0D0E0F10"),
              std::string::npos)
        << run.out;
}

// A file that is no dump, or a dump whose trailers would lock their sectors, writes nothing.
TEST_F(MifareCliTest, RestoreRefusesBeforeWritingAnything) {
    const std::string full = path("full.bin");
    ASSERT_EQ(runRfidctl({kS50Field, "mifare", "dump", "--keys", keyFile(), "-o", full}).status, 0);
    Bytes locking = bytesOf(full);
    locking[16 * 0x07 + 8] = 0x81;  // trailer 07: C2 of block 04 without its inverse
    locking[16 * 0x04] = 0x11;      // and a changed block 04, to see whether it is written
    const std::string lockingFile =
        file("locking.bin", std::string(locking.begin(), locking.end()));
    struct Case {
        std::string content;
        std::vector<std::string> options;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"", {}, "holds 0 bytes; a dump is exactly 1024 (S50, 1 KB) or 4096 (S70, 4 KB)"},
        {std::string(1000, 'x'), {}, "holds 1000 bytes"},
        {std::string(1025, 'x'), {}, "holds 1025 bytes"},
        {std::string(4095, 'x'), {}, "holds 4095 bytes"},
        {std::string(8192, 'x'), {}, "holds more than 4096 bytes"},
        {"{\"format\": \"rfid-card-image\",\n\"blocks\": [}", {}, "(JSON image) line 2: not JSON"},
        {"+Sector: 3\n00\n", {}, "(sector text dump) line 2: a line holds 32 hex digits"},
        {std::string(locking.begin(), locking.end()),
         {"--trailers"},
         "block 07 is the trailer of sector 01"},
    };
    for (const Case& c : cases) {
        const std::string name = c.says.starts_with("(JSON")          ? "dump.json"
                                 : c.says.starts_with("(sector text") ? "dump.txt"
                                                                      : "dump.bin";
        const std::string dump = file(name, c.content);
        std::vector<std::string> args = {kS50Field, "--trace", "mifare", "restore", dump};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ProgramRun run = runRfidctl(args);
        EXPECT_EQ(run.status, 64) << c.says;
        EXPECT_EQ(run.out, "") << c.says;  // not one frame went out
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    EXPECT_NE(runRfidctl({kS50Field, "mifare", "restore", path("none.bin")})
                  .err.find("cannot read " + path("none.bin")),
              std::string::npos);

    // --force writes the locking trailer, after its sector's data blocks
    const ProgramRun forced =
        runRfidctl({kS50Field, "batch", "-"}, "mifare restore " + lockingFile +
                                                  " --trailers --force\nmifare read --start 04\n");
    EXPECT_EQ(forced.status, 1) << forced.err;
    EXPECT_TRUE(holdsInOrder(testing::unwrapped(shownLines(forced.out)),
                             {"sector 01: blocks 04-06 written with key A FF FF FF FF FF FF; "
                              "trailer 07 written with key A FF FF FF FF FF FF",
                              "读卡失败   <T>", "密码认证没通过...."}))
        << forced.out;
}

TEST_F(MifareCliTest, DecodeTrailersAndValueBlocks) {
    struct Case {
        std::vector<std::string> args;
        int status;
        Lines lines;
    };
    const std::vector<Case> cases = {
        {{"trailer", "FFFFFFFFFFFF", "FF 07 80 69", "FFFFFFFFFFFF"},
         0,
         {"trailer FF FF FF FF FF FF FF 07 80 69 FF FF FF FF FF FF",
          "key A FF FF FF FF FF FF, key B FF FF FF FF FF FF",
          "access bytes FF 07 80 well formed, general-purpose byte 69",
          "blocks 0-2, or 0-14 in a 16-block sector (000): read key A or B, write key A or B, "
          "increment key A or B, decrement/transfer/restore key A or B",
          "trailer (001): key A read never, write key A; access bits read key A, write key A; key "
          "B read key A, write key A; key B can be read, so the card refuses it as a key"}},
        {{"trailer", "a0a1a2a3a4a5 7f078869 b0b1b2b3b4b5"},
         0,
         {"trailer A0 A1 A2 A3 A4 A5 7F 07 88 69 B0 B1 B2 B3 B4 B5",
          "key A A0 A1 A2 A3 A4 A5, key B B0 B1 B2 B3 B4 B5",
          "access bytes 7F 07 88 well formed, general-purpose byte 69",
          "blocks 0-2, or 0-14 in a 16-block sector (000): read key A or B, write key A or B, "
          "increment key A or B, decrement/transfer/restore key A or B",
          "trailer (011): key A read never, write key B; access bits read key A or B, write key "
          "B; key B read never, write key B"}},
        {{"trailer", "FFFFFFFFFFFF FF078169 FFFFFFFFFFFF"},
         1,
         {"trailer FF FF FF FF FF FF FF 07 81 69 FF FF FF FF FF FF",
          "key A FF FF FF FF FF FF, key B FF FF FF FF FF FF",
          "access bytes FF 07 81 NOT well formed: the card refuses every key in this sector, for "
          "good",
          "C2 (byte 8, low half) does not match its inverted copy for data group 0"}},
        {{"value", "00880000 FF77FFFF 00880000 04FB04FB"},
         0,
         {"value block 00 88 00 00 FF 77 FF FF 00 88 00 00 04 FB 04 FB",
          "value 34816 (0x00008800), address 04"}},
        {{"value", "00880000 FF77FFFF 00880000 04FB04FA"},
         1,
         {"value block 00 88 00 00 FF 77 FF FF 00 88 00 00 04 FB 04 FA",
          "not a value block: bytes 12-15 are not an address byte, its inverse, the byte and its "
          "inverse"}},
        // access bytes alone: the general-purpose byte only when given
        {{"access", "FF 07 80 69"},
         0,
         {"access bytes FF 07 80 well formed, general-purpose byte 69",
          "blocks 0-2, or 0-14 in a 16-block sector (000): read key A or B, write key A or B, "
          "increment key A or B, decrement/transfer/restore key A or B",
          "trailer (001): key A read never, write key A; access bits read key A, write key A; key "
          "B read key A, write key A; key B can be read, so the card refuses it as a key"}},
        {{"access", "7f0788"},
         0,
         {"access bytes 7F 07 88 well formed",
          "blocks 0-2, or 0-14 in a 16-block sector (000): read key A or B, write key A or B, "
          "increment key A or B, decrement/transfer/restore key A or B",
          "trailer (011): key A read never, write key B; access bits read key A or B, write key "
          "B; key B read never, write key B"}},
        {{"access", "FF", "07", "81"},
         1,
         {"access bytes FF 07 81 NOT well formed: the card refuses every key in this sector, for "
          "good",
          "C2 (byte 8, low half) does not match its inverted copy for data group 0"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"mifare", "decode"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun run = runRfidctl(args);
        EXPECT_EQ(run.status, c.status) << describe(args) << "\n" << run.err;
        EXPECT_EQ(shownLines(run.out), c.lines) << describe(args);
    }
}

// Wrong usage sends nothing and says what is wrong.
TEST_F(MifareCliTest, WrongUsageExits64) {
    const std::string badKeys = file("bad.txt", "FFFFFFFFFFFF\nFFFF FFFF FFFF FF\n");
    const std::string keyFolder = path("keys");
    fs::create_directories(keyFolder);
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const std::vector<Case> cases = {
        {{"mifare"}, "one of read, write, value, uid, halt, dump, restore, decode"},
        {{"mifare", "value"}, "one of init, inc, dec"},
        {{"mifare", "decode", "block", "00"}, "block is not a command: one of trailer, value"},
        {{"mifare", "decode", "value", "0088"}, "a block is 16 bytes, 32 hex digits; 4 were given"},
        {{"mifare", "decode", "trailer", std::string(30, 'F') + "GG"},
         "only hex digits and blanks make a block"},
        {{"mifare", "decode", "access", "FF0780696A"},
         "access bytes are 3 bytes, 6 hex digits, or 4 with the general-purpose byte; 10 were "
         "given"},
        {{"mifare", "decode", "access", "FF07-80"}, "only hex digits and blanks make access bytes"},
        {{"mifare", "dump", "--size", "2k"}, "--size"},
        {{"mifare", "dump", "--keys", badKeys}, badKeys + ": line 2: a key is 12 hex digits"},
        {{"mifare", "dump", "--keys", path("none.txt")}, "cannot read " + path("none.txt")},
        {{"mifare", "dump", "--keys", keyFolder}, "cannot read " + keyFolder + ": it is a folder"},
        {{"mifare", "read", "--key", "\xFF\xFE"}, "\\xFF\\xFE is not 6 bytes in hex"},
        {{"mifare", "restore"}, "FILE"},
        {{"mifare", "restore", path("x.bin"), "--keys", badKeys}, "line 2"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {kS50Field, "--trace"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun run = runRfidctl(args);
        EXPECT_EQ(run.status, 64) << describe(args);
        EXPECT_EQ(run.out, "") << describe(args);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << describe(args) << "\n" << run.err;
    }
}

}  // namespace
}  // namespace rfid
