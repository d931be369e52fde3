// rfidctl iso15693 dump as a process on the simulated reader: every tag of the field one after
// another, one tag by --uid, the lock marks and the NDEF text, the files it writes, one a tag,
// read back against what it printed, and what it refuses before the first exchange.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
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
const std::string kThreeTags = "--sim=" + kFields + "/iso15693.json";
const std::string kNdefUid = "E00401502A6C31D4";
const std::string kLockedUid = "E00700001F3B9A02";
const std::string kLargeUid = "E0162400008E4419";

bool holds(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The block lines of the tag whose dump starts with `tag`, up to the next tag's.
Lines blocksOf(const Lines& lines, const std::string& tag) {
    Lines blocks;
    auto line = std::find_if(lines.begin(), lines.end(),
                             [&tag](const std::string& l) { return l.starts_with(tag); });
    for (; line != lines.end() && !(line->empty()); ++line) {
        if (line->starts_with("block ")) {
            blocks.push_back(*line);
        }
    }
    return blocks;
}

// "block 01: 03 16 D1 01  locked" -> "03 16 D1 01"
std::string blockBytes(const std::string& line) {
    const std::string bytes = line.substr(line.find(": ") + 2);
    return bytes.substr(0, bytes.find("  "));
}

std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string spacedHexOf(const std::string& bytes) {
    std::string text;
    for (const char c : bytes) {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        const auto byte = static_cast<unsigned char>(c);
        text += (text.empty() ? "" : " ") + std::string{kDigits[byte >> 4], kDigits[byte & 15]};
    }
    return text;
}

std::size_t exchangesOf(const ProgramRun& run) {
    return nlohmann::json::parse(run.out).at("exchanges").size();
}

class Iso15693DumpCliTest : public testing::FolderTest {};

TEST_F(Iso15693DumpCliTest, DumpShowsEveryTagWithLockMarksAndTheNdefText) {
    const ProgramRun run = runRfidctl({kThreeTags, "iso15693", "dump", "--probe-locks"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const Lines lines = shownLines(run.out);
    for (const char* line : {
             "tag E0 04 01 50 2A 6C 31 D4 (on the air D4 31 6C 2A 50 01 04 E0)",
             "IC manufacturer 04 NXP Semiconductors, IC reference 01",
             "memory: 28 blocks of 4 bytes, 112 bytes",
             "AFI 00, not locked",
             "block 00: E1 40 0E 00",
             "NDEF: version 1.0, data area 112 bytes, readable, writable",
             "record 1: text (en) Hello, vicinity",
             "tag E0 07 00 00 1F 3B 9A 02 (on the air 02 9A 3B 1F 00 00 07 E0)",
             "IC manufacturer 07 Texas Instruments, IC reference 01",
             "AFI 07, locked",
             "block 03: 2D 20 52 4F  locked",
             "block 04: 00 00 00 00",
             "locked: blocks 00-03",
             "tag E0 16 24 00 00 8E 44 19 (on the air 19 44 8E 00 00 24 16 E0)",
             "IC manufacturer 16 EM Microelectronic-Marin, IC reference 03",
             "memory: 64 blocks of 4 bytes, 256 bytes",
             "DSFID 08, not locked",
             "block 3F: 00 00 00 00",
             "locked: no block",
         }) {
        EXPECT_TRUE(holds(lines, line)) << line << "\n" << run.out;
    }
    EXPECT_EQ(blocksOf(lines, "tag E0 04").size(), 28u);
    EXPECT_EQ(blocksOf(lines, "tag E0 07").size(), 28u);
    EXPECT_EQ(blocksOf(lines, "tag E0 16").size(), 64u);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "locked: no block"), 2);

    // The write-backs that probe the locks change nothing: a second dump prints the same.
    const ProgramRun twice = runRfidctl(
        {kThreeTags, "batch", "-"}, "iso15693 dump --probe-locks\niso15693 dump --probe-locks\n");
    ASSERT_EQ(twice.status, 0) << twice.err;
    const Lines both = shownLines(twice.out);
    ASSERT_EQ(both.size(), 2 * lines.size());
    EXPECT_EQ(Lines(both.begin(), both.begin() + static_cast<std::ptrdiff_t>(lines.size())), lines);
    EXPECT_EQ(Lines(both.end() - static_cast<std::ptrdiff_t>(lines.size()), both.end()), lines);
}

// One inventory; per tag the system information, as many reads as one reply frame holds
// (47 blocks with their security bytes), and the two write-backs with --probe-locks.
TEST_F(Iso15693DumpCliTest, DumpTakesTheFewestExchanges) {
    struct Case {
        std::vector<std::string> args;
        std::size_t exchanges;
    };
    const std::vector<Case> cases = {
        {{kThreeTags, "--json", "iso15693", "dump", "--probe-locks"}, 1 + 4 + 4 + 5},
        {{kThreeTags, "--json", "iso15693", "dump"}, 1 + 2 + 2 + 3},
        {{kThreeTags, "--json", "iso15693", "dump", "--uid", kLockedUid, "--probe-locks"}, 4},
        {{kThreeTags, "--json", "iso15693", "dump", "--uid", kLargeUid}, 3},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runRfidctl(c.args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(exchangesOf(run), c.exchanges) << c.args.back();
    }
}

TEST_F(Iso15693DumpCliTest, UidDumpsOneTagInEitherOrder) {
    for (const std::string& uid : {kLockedUid, std::string("02 9A 3B 1F 00 00 07 E0")}) {
        const ProgramRun run = runRfidctl({kThreeTags, "iso15693", "dump", "--uid", uid});
        ASSERT_EQ(run.status, 0) << uid << run.err;
        const Lines lines = shownLines(run.out);
        EXPECT_EQ(lines.front(), "tag E0 07 00 00 1F 3B 9A 02 (on the air 02 9A 3B 1F 00 00 07 E0)")
            << uid;
        EXPECT_FALSE(holds(lines, "")) << "one tag only: " << run.out;
    }
    const ProgramRun readOnly = runRfidctl({kThreeTags, "iso15693", "dump", "--uid", kLockedUid});
    EXPECT_TRUE(holds(shownLines(readOnly.out), "AFI 07, lock state not probed")) << readOnly.out;

    const ProgramRun absent =
        runRfidctl({kThreeTags, "iso15693", "dump", "--uid", "E0 04 00 00 00 00 00 99"});
    EXPECT_EQ(absent.status, 1);
    EXPECT_EQ(shownLines(absent.out),
              (Lines{"tag E0 04 00 00 00 00 00 99: the reader answered 83 卡不存在...."}));
}

// Without --uid each tag gets its own file, named by its UID; the files hold what was printed.
TEST_F(Iso15693DumpCliTest, OutputWritesOneFilePerTagNamedByUid) {
    for (const std::string& extension : {std::string(".json"), std::string(".bin")}) {
        const ProgramRun run =
            runRfidctl({kThreeTags, "iso15693", "dump", "-o", path("tags" + extension)});
        ASSERT_EQ(run.status, 0) << run.err;
        const Lines lines = shownLines(run.out);
        for (const auto& [uid, blocks] :
             {std::pair{kNdefUid, 28}, {kLockedUid, 28}, {kLargeUid, 64}}) {
            const fs::path file = dir / ("tags-" + uid + extension);
            ASSERT_TRUE(fs::exists(file)) << file;
            EXPECT_TRUE(holds(lines, "wrote " + file.string() + ": " +
                                         std::to_string(fs::file_size(file)) + " bytes"));
            Lines printed;
            for (const std::string& line :
                 blocksOf(lines, "tag " + uid.substr(0, 2) + " " + uid.substr(2, 2) + " " +
                                     uid.substr(4, 2))) {
                printed.push_back(blockBytes(line));
            }
            ASSERT_EQ(printed.size(), static_cast<std::size_t>(blocks));
            Lines stored;
            if (extension == ".bin") {
                const std::string bytes = fileText(file);
                ASSERT_EQ(bytes.size(), 4u * blocks);
                for (int n = 0; n < blocks; ++n) {
                    stored.push_back(spacedHexOf(bytes.substr(4 * n, 4)));
                }
            } else {
                const nlohmann::json image = nlohmann::json::parse(fileText(file));
                EXPECT_EQ(image.at("family"), "iso15693");
                std::string spaced;
                for (std::size_t i = 0; i < uid.size(); i += 2) {
                    spaced += (spaced.empty() ? "" : " ") + uid.substr(i, 2);
                }
                EXPECT_EQ(image.at("uid"), spaced);
                for (const nlohmann::json& block : image.at("blocks")) {
                    stored.push_back(block.get<std::string>());
                }
            }
            EXPECT_EQ(stored, printed) << file;
        }
    }
    // No temporary file is left among the six.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 6);

    // With --uid, FILE itself.
    const std::string one = path("one.bin");
    const ProgramRun run =
        runRfidctl({kThreeTags, "iso15693", "dump", "--uid", kLockedUid, "-o", one});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(fileText(one).substr(0, 4), "LOCK");
}

// A target that cannot be written is refused before the first exchange; a tag's file that
// cannot be, after the inventory and before any tag is read.
TEST_F(Iso15693DumpCliTest, UnwritableTargetIsRefusedBeforeTheTagsAreRead) {
    const std::string nowhere = path("no/such/folder/tags.json");
    const ProgramRun run = runRfidctl({kThreeTags, "--trace", "iso15693", "dump", "-o", nowhere});
    EXPECT_EQ(run.status, 64);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("cannot write " + nowhere), std::string::npos) << run.err;

    fs::create_directories(dir / ("tags-" + kLockedUid + ".json"));
    const ProgramRun taken =
        runRfidctl({kThreeTags, "--json", "iso15693", "dump", "-o", path("tags.json")});
    EXPECT_EQ(taken.status, 64);
    EXPECT_EQ(exchangesOf(taken), 1u) << "the inventory alone";
    EXPECT_FALSE(fs::exists(path("tags-" + kNdefUid + ".json")));
}

// A field of `tags` tags of `blocks` blocks, their UIDs E0 04 01 00 00 00 and the tag's number.
std::string fieldOfTags(int tags, int blocks = 64) {
    std::string cards;
    for (int n = 0; n < tags; ++n) {
        char uid[32];
        std::snprintf(uid, sizeof uid, "E0 04 01 00 00 00 %02X %02X", n >> 8, n & 0xFF);
        cards += std::string(cards.empty() ? "" : ", ") + R"({"family": "iso15693", "uid": ")" +
                 uid + R"(", "block_count": )" + std::to_string(blocks) + "}";
    }
    return R"({"cards": [)" + cards + "]}";
}

// One inventory reply holds 23 tags at most: a field of more is dumped only in part, and the
// dump says so and ends with 3.
TEST_F(Iso15693DumpCliTest, AFieldOfMoreTagsThanOneReplyHoldsIsSaidIncomplete) {
    const std::string fullReply =
        "the inventory reply holds 23 tags, as many as one reply can: 23 dumped; more tags in "
        "the field, if any, were not";
    struct Case {
        int tags;
        int status;
        std::size_t dumped;
        bool saysSo;
    };
    const Case cases[] = {{22, 0, 22, false}, {23, 3, 23, true}, {300, 3, 23, true}};
    for (const Case& c : cases) {
        std::ofstream(path("field.json")) << fieldOfTags(c.tags);
        const ProgramRun run =
            runRfidctl({"--sim=" + path("field.json"), "iso15693", "dump", "-o", path("t.bin")});
        EXPECT_EQ(run.status, c.status) << c.tags << run.err;
        const Lines lines = shownLines(run.out);
        EXPECT_EQ(static_cast<std::size_t>(std::count_if(
                      lines.begin(), lines.end(),
                      [](const std::string& line) { return line.starts_with("tag E0 04 01"); })),
                  c.dumped)
            << c.tags;
        EXPECT_EQ(holds(lines, fullReply), c.saysSo) << c.tags;
        if (c.saysSo) {
            EXPECT_EQ(lines.back(), fullReply) << c.tags;
        }
        // The tags that were read are written all the same.
        EXPECT_TRUE(fs::exists(path("t-E004010000000015.bin"))) << c.tags;
    }
}

// A target that is no regular file takes every tag's image, one after another, and no file is
// made beside it; "-" names no file to name the tags' files after and is refused before the
// first exchange.
TEST_F(Iso15693DumpCliTest, ATargetThatIsNoRegularFileTakesEveryTag) {
    const ProgramRun toStdout = runRfidctl({kThreeTags, "iso15693", "dump", "-o", "/dev/stdout"});
    EXPECT_EQ(toStdout.status, 0) << toStdout.err;
    std::size_t images = 0;
    for (std::size_t at = toStdout.out.find("\"family\": \"iso15693\""); at != std::string::npos;
         at = toStdout.out.find("\"family\": \"iso15693\"", at + 1)) {
        ++images;
    }
    EXPECT_EQ(images, 3u) << toStdout.out;
    for (const std::string& uid : {kNdefUid, kLockedUid, kLargeUid}) {
        EXPECT_FALSE(fs::exists("/dev/stdout-" + uid)) << uid;
        EXPECT_FALSE(fs::exists("/dev/null-" + uid)) << uid;
    }
    const ProgramRun toNull = runRfidctl({kThreeTags, "iso15693", "dump", "-o", "/dev/null"});
    EXPECT_EQ(toNull.status, 0) << toNull.err;
    EXPECT_NE(toNull.out.find("wrote /dev/null: "), std::string::npos);

    // A FIFO: its reader gets the three tags' blocks, 28, 28 and 64 of 4 bytes.
    const std::string fifo = path("tags.bin");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opened before the dump, without waiting for a writer; what the dump writes waits in it.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const ProgramRun toFifo = runRfidctl({kThreeTags, "iso15693", "dump", "-o", fifo});
    std::string received(4096, '\0');
    const ssize_t got = ::read(reader, received.data(), received.size());
    ::close(reader);
    received.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    EXPECT_EQ(toFifo.status, 0) << toFifo.err;
    EXPECT_EQ(received.size(), 4u * (28 + 28 + 64));
    EXPECT_EQ(received.substr(4 * 28, 4), "LOCK");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
        << "the FIFO alone";

    const ProgramRun dash = runRfidctl({kThreeTags, "--trace", "iso15693", "dump", "-o", "-"});
    EXPECT_EQ(dash.status, 64);
    EXPECT_EQ(dash.out, "");
    EXPECT_NE(dash.err.find("cannot write -: "), std::string::npos) << dash.err;
}

// SIGINT, SIGTERM and SIGHUP in the middle of a dump of many tags remove every tag's temporary
// file, not only one. The dump is held by standard output, a pipe nobody reads, which its traced
// frames fill.
TEST_F(Iso15693DumpCliTest, EndingSignalsLeaveNoTemporaryFileOfAnyTag) {
    std::ofstream(path("field.json")) << fieldOfTags(23, 256);
    const fs::path out = dir / "out";
    fs::create_directories(out);
    const auto temporaryFiles = [&out] {
        std::size_t count = 0;
        for (const auto& entry : fs::directory_iterator(out)) {
            count += entry.path().filename().string().starts_with(".") ? 1 : 0;
        }
        return count;
    };
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        testing::HeldRun run =
            testing::startRfidctlHeld({"--sim=" + path("field.json"), "--trace", "iso15693", "dump",
                                       "-o", (out / "tags.json").string()},
                                      60000);
        EXPECT_TRUE(run.filled) << "the dump did not fill its output";
        // Those of the tags not yet written, many at once.
        EXPECT_GT(temporaryFiles(), 1u) << "a temporary file for each tag while it runs";
        EXPECT_TRUE(run.endedBy(signal)) << strsignal(signal);
        EXPECT_EQ(temporaryFiles(), 0u) << strsignal(signal);
    }
}

TEST_F(Iso15693DumpCliTest, NoTagInTheFieldWritesNothing) {
    const ProgramRun run = runRfidctl({"--sim", "iso15693", "dump", "-o", path("tags.json")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(shownLines(run.out), Lines{"no tag in the field"});
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 0);
}

}  // namespace
}  // namespace rfid
