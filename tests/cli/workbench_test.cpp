// rfidctl detect and diff as processes: the detection of every shipped field file, each card
// with its family, kind and UID, in lines and in JSON; two image files compared in any format,
// with the summary and the exit status that says same, different or unreadable.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/program_run.h"
#include "support/test_folder.h"

namespace rfid {
namespace {

using testing::ProgramRun;
using testing::runRfidctl;
using testing::shownLines;
using Lines = std::vector<std::string>;

const std::string kFields = SIM_FIELDS_DIR;
const std::string kDefaultKeys = kFields + "/../../cards/mifare/default_keys.keys";

struct Card {
    std::string family;
    std::string kind;
    std::string uid;
};

TEST(DetectCliTest, EveryFieldFileListsEachCardOnce) {
    const std::vector<std::pair<std::string, std::vector<Card>>> cases = {
        {"all.json",
         {{"mifare", "S50", "C4 7E 12 9B"},
          {"ultralight", "Ultralight", "04 A3 5C 1E 7B 29 80"},
          {"typeb", "identity card", "41 30 0A 10"},
          {"iso15693", "ISO15693", "E0 04 01 50 2A 6C 31 D4"}}},
        {"iso15693.json",
         {{"iso15693", "ISO15693", "E0 04 01 50 2A 6C 31 D4"},
          {"iso15693", "ISO15693", "E0 07 00 00 1F 3B 9A 02"},
          {"iso15693", "ISO15693", "E0 16 24 00 00 8E 44 19"}}},
        {"mifare-7byte.json", {{"mifare", "S50", "04 51 6B 72 3B 4D 80"}}},
        {"mifare-s70.json", {{"mifare", "S70", "8C 21 D4 07"}}},
        // Anticollision chooses 21 first: its first bit on the air is 1.
        {"mifare-two.json", {{"mifare", "S50", "21 43 65 87"}, {"mifare", "S50", "22 43 65 87"}}},
        {"mifare.json", {{"mifare", "S50", "3E 5A 91 C7"}}},
        // The reader's request reaches the lowest PUPI alone: the second card stays unseen.
        {"typeb.json", {{"typeb", "identity card", "41 30 0A 10"}}},
        {"ultralight.json",
         {{"ultralight", "Ultralight", "04 A3 5C 1E 7B 29 80"},
          {"ultralight", "Ultralight", "04 52 9D 6A 31 C8 80"}}},
    };
    for (const auto& [field, cards] : cases) {
        SCOPED_TRACE(field);
        const ProgramRun run = runRfidctl({"--sim=" + kFields + "/" + field, "--json", "detect"});
        EXPECT_EQ(run.status, 0) << run.err;
        const nlohmann::json pass = nlohmann::json::parse(run.out);
        const nlohmann::json& fields = pass.at("fields");
        ASSERT_EQ(fields.at("families").size(), cards.size()) << run.out;
        for (std::size_t i = 0; i < cards.size(); ++i) {
            EXPECT_EQ(fields.at("families")[i], cards[i].family);
            EXPECT_EQ(fields.at("kinds")[i], cards[i].kind);
            EXPECT_EQ(fields.at("uids")[i], cards[i].uid);
        }
    }
}

TEST(DetectCliTest, TheTableAndEachCardsFactsAndUnknowns) {
    const ProgramRun run = runRfidctl({"--sim=" + kFields + "/all.json", "detect"});
    EXPECT_EQ(run.status, 0) << run.err;
    const Lines lines = shownLines(run.out);
    ASSERT_GE(lines.size(), 5U);
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 5),
              (Lines{"family      kind           UID", "mifare      S50            C4 7E 12 9B",
                     "ultralight  Ultralight     04 A3 5C 1E 7B 29 80",
                     "typeb       identity card  41 30 0A 10",
                     "iso15693    ISO15693       E0 04 01 50 2A 6C 31 D4"}));
    for (const std::string line :
         {"  block 40: does not exist (the reader answered 93)",
          "  pages: 16 (page 16 is past the end)",
          "  capability container: E1 10 06 00 (NDEF version 1.0, data area 48 bytes)",
          "  PUPI: 41 30 0A 10", "  identity card number: A1 B2 C3 D4 E5 F6 07 18",
          "  IC manufacturer: 04 NXP Semiconductors", "  blocks: 28", "  block size: 4 bytes",
          "  not told: AFI and DSFID lock states: no command reads them without writing to the "
          "tag",
          "ISO14443-A: to list the cards the reader halted C4 7E 12 9B; they answer \"All\" "
          "(wake-up) commands, and \"Idle\" ones again once they have left the field"}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\n"
                                                                            << run.out;
    }
}

TEST(DetectCliTest, AnEmptyFieldAndASilentReader) {
    const ProgramRun empty = runRfidctl({"--sim", "detect"});
    EXPECT_EQ(empty.status, 1);
    EXPECT_EQ(shownLines(empty.out), (Lines{"no card in the field"}));
    // The library answers nothing: each standard says so, and the status is "no reply".
    const ProgramRun silent = runRfidctl({"--library", "/nonexistent/librfid.so", "detect"});
    EXPECT_EQ(silent.status, 2) << silent.out << silent.err;
}

class DiffCliTest : public testing::FolderTest {
protected:
    std::string dump(const std::string& field, const std::string& family, const std::string& name) {
        const std::string file = path(name);
        // The shipped default keys open mifare.json's sector 2, which the presets do not.
        std::vector<std::string> args = {"--sim=" + kFields + "/" + field, family, "dump", "-o",
                                         file};
        if (family == "mifare") {
            args.insert(args.end(), {"--keys", kDefaultKeys});
        }
        const ProgramRun run = runRfidctl(args);
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        return file;
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(path(name), std::ios::binary) << text;
    }
};

TEST_F(DiffCliTest, SameDifferentAndUnreadable) {
    const std::string card = dump("mifare.json", "mifare", "card.json");
    const std::string raw = dump("mifare.json", "mifare", "card.bin");
    const std::string other = dump("all.json", "mifare", "other.json");
    const std::string ultralight = dump("ultralight.json", "ultralight", "page.json");

    const ProgramRun same = runRfidctl({"diff", card, card});
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(shownLines(same.out), (Lines{"the images are the same"}));

    const ProgramRun different = runRfidctl({"--json", "diff", card, other});
    EXPECT_EQ(different.status, 1) << different.err;
    const nlohmann::json fields = nlohmann::json::parse(different.out).at("fields");
    // Block 0 (UID), block 4 (the value is the same: 34816), 8 (sector 2's text), 10 (its
    // trailer: other keys and access bytes); 16 the same text.
    EXPECT_EQ(fields.at("differing_units"), (nlohmann::json{"block 00", "block 08", "block 0B"}));
    EXPECT_EQ(fields.at("summary"),
              "3 blocks differ in sectors 00 and 02 (blocks 00, 08, 0B); keys differ in sector "
              "02; the UIDs differ");
    EXPECT_EQ(fields.at("same"), "false");

    // A raw dump holds zeros where key A is unknown: the JSON file knows it.
    const ProgramRun acrossFormats = runRfidctl({"diff", card, raw});
    EXPECT_EQ(acrossFormats.status, 0) << acrossFormats.out << acrossFormats.err;

    const ProgramRun families = runRfidctl({"diff", card, ultralight});
    EXPECT_EQ(families.status, 1);
    EXPECT_NE(families.out.find("the images are of different cards: S50, 1 KB and Ultralight, "
                                "16 pages"),
              std::string::npos)
        << families.out;

    write("broken.eml", "00112233\nnot hex\n");
    const ProgramRun broken = runRfidctl({"diff", card, path("broken.eml")});
    EXPECT_EQ(broken.status, 64);
    EXPECT_EQ(broken.out, "");
    EXPECT_NE(broken.err.find("broken.eml (eml dump) as a Mifare image: line 1: a line holds 32 "
                              "hex digits or dashes, this one 8; as an Ultralight image: line 2: "),
              std::string::npos)
        << broken.err;

    const ProgramRun missing = runRfidctl({"diff", path("none.json"), card});
    EXPECT_EQ(missing.status, 64);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace rfid
