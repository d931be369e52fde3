// The whole-card dump and restore in the test's process, on the simulated reader: how each ends,
// what it says last, and how many exchanges it takes.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cards/mifare/dump.h"
#include "cards/mifare/restore.h"
#include "support/simulated_reader.h"

namespace rfid {
namespace {

using cards::ProcedureOutcome;

// A fresh S50: the presets' third key opens every sector, and the transport access bytes let
// key B be read from the trailer.
const std::string kFreshS50 = R"({"cards": [{"family": "mifare-s50", "uid": "01 02 03 04"}]})";
// Sector 2's keys are in no list.
const std::string kSecretSector = R"({"cards": [{"family": "mifare-s50", "uid": "3E 5A 91 C7",
    "sectors": {"2": {"key_a": "4D 3A 99 C3 51 DD", "key_b": "1A 98 2C 7E 45 9A"}}}]})";
const std::string kFreshS70 = R"({"cards": [{"family": "mifare-s70", "uid": "8C 21 D4 07"}]})";
const std::string kNoCard = R"({"cards": []})";

struct Fault {
    SimFault fault = SimFault::None;
    int code = 0;
};

struct DumpScene {
    const char* name;
    std::string field;
    Fault fault;
    ProcedureOutcome outcome;
    std::string summary;  // the dump's last line
    int exchanges;
};

class DumpScenes : public testing::SimulatedReaderTest,
                   public ::testing::WithParamInterface<DumpScene> {};

TEST_P(DumpScenes, EndAsTheCardAllows) {
    const DumpScene& c = GetParam();
    ASSERT_EQ(control.loadField(c.field), "");
    control.injectFault(c.fault.fault, c.fault.code, -1);
    const mifare::DumpResult result = mifare::dumpCard(session, {});
    EXPECT_EQ(result.outcome, c.outcome);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), c.summary);
    EXPECT_EQ(result.exchanges, c.exchanges);
    EXPECT_EQ(result.exchanges, counting.writes);
}

// Sector 0 tries the three presets as key A; every later sector opens with the key that opened
// the one before; block 40 (hex) answers that no sector 10 exists.
const std::vector<DumpScene> kDumpScenes = {
    {"FreshS50",
     kFreshS50,
     {},
     ProcedureOutcome::Complete,
     "card 01 02 03 04, S50 (1 KB): 64 of 64 blocks read",
     3 + 15 + 1},
    // 40 sectors, the last 8 of 16 blocks read four at a time
    {"FreshS70",
     kFreshS70,
     {},
     ProcedureOutcome::Complete,
     "card 8C 21 D4 07, S70 (4 KB): 256 of 256 blocks read",
     3 + 39 + 8 * 3},
    // sector 2: as key A the last sector's key, then the two other presets; as key B the three
    {"SecretSector",
     kSecretSector,
     {},
     ProcedureOutcome::Incomplete,
     "card 3E 5A 91 C7, S50 (1 KB): 60 of 64 blocks read; not read: blocks 08-0B",
     3 + 1 + 2 * 3 + 13 + 1},
    {"NoCard", kNoCard, {}, ProcedureOutcome::Failed, "nothing read", 1},
    {"NoReply", kFreshS50, {SimFault::NoReply, 0}, ProcedureOutcome::NoReply, "nothing read", 1},
    {"DamagedReply",
     kFreshS50,
     {SimFault::DamagedStatus, 0},
     ProcedureOutcome::NoReply,
     "nothing read",
     1},
};

INSTANTIATE_TEST_SUITE_P(Dump, DumpScenes, ::testing::ValuesIn(kDumpScenes),
                         [](const auto& info) { return std::string(info.param.name); });

class DumpProgressTest : public testing::SimulatedReaderTest {};

// Each sector reports its start, every key tried, and its end, before its lines are printed;
// an S50 counts as an S70 until its sector 10 (hex) is found missing.
TEST_F(DumpProgressTest, ReportsEverySectorWithTheKeysTried) {
    ASSERT_EQ(control.loadField(kSecretSector), "");
    std::vector<mifare::DumpProgress> events;
    std::vector<std::size_t> linesAtDone;
    mifare::DumpRequest request;
    request.progress = [&](const mifare::DumpProgress& progress) {
        events.push_back(progress);
        if (progress.done) {
            linesAtDone.push_back(lines.size());
        }
    };
    mifare::dumpCard(session, request);

    std::vector<std::pair<int, int>> done;  // sector, keys tried
    const mifare::DumpProgress* previous = nullptr;
    for (const mifare::DumpProgress& event : events) {
        EXPECT_EQ(event.sectors, 40);
        // a sector starts with no key tried; each event after it adds one key, or ends it
        if (previous == nullptr || previous->done) {
            EXPECT_EQ(event.sector, previous ? previous->sector + 1 : 0);
            EXPECT_EQ(event.keysTried, 0);
            EXPECT_FALSE(event.done);
        } else {
            EXPECT_EQ(event.sector, previous->sector);
            EXPECT_EQ(event.keysTried, previous->keysTried + (event.done ? 0 : 1));
        }
        if (event.done) {
            done.emplace_back(event.sector, event.keysTried);
        }
        previous = &event;
    }
    // sector 0: the three presets as key A (key B is read from the trailer); sector 2: three
    // keys as key A and three as key B, none opening it; the rest open with the last key
    std::vector<std::pair<int, int>> expected = {{0, 3}, {1, 1}, {2, 6}};
    for (int sector = 3; sector <= 16; ++sector) {
        expected.emplace_back(sector, 1);
    }
    EXPECT_EQ(done, expected);
    // a sector's lines come after its end is reported
    ASSERT_GE(linesAtDone.size(), 2u);
    EXPECT_EQ(linesAtDone[0], 0u);
    EXPECT_GT(linesAtDone[1], 0u);
}

class RestoreTest : public testing::SimulatedReaderTest {
protected:
    mifare::DumpResult dump() {
        lines.clear();
        return mifare::dumpCard(session, {});
    }
};

// What a dump read, written back over changed data, reads back the same; the trailers are left
// as they are unless asked for.
TEST_F(RestoreTest, WritesBackWhatTheDumpRead) {
    ASSERT_EQ(control.loadField(kSecretSector), "");
    const mifare::DumpResult before = dump();
    ASSERT_EQ(before.outcome, ProcedureOutcome::Incomplete);
    mifare::CardImage changed = before.image;
    for (const int block : {1, 4, 0x3C}) {
        changed.block(block)[0] ^= 0xFF;
    }
    lines.clear();
    const mifare::RestoreResult written = mifare::restoreCard(session, changed, {});
    // Sector 2 opens with neither the list nor the keys the dump put into its (unread) trailer.
    EXPECT_EQ(written.outcome, ProcedureOutcome::Incomplete);
    EXPECT_EQ(lines.back(),
              "card 3E 5A 91 C7: 44 of 47 blocks written; not written: blocks 08-0A; trailers "
              "left as they are (--trailers writes them)");
    EXPECT_EQ(dump().image.bytes(), changed.bytes());
}

TEST_F(RestoreTest, EndsAsTheCardAllows) {
    struct Case {
        const char* name;
        std::string field;
        mifare::CardSize image;
        ProcedureOutcome outcome;
        std::string summary;
    };
    const std::vector<Case> cases = {
        // every block but block 0 and the trailers
        {"no card", kNoCard, mifare::CardSize::S50, ProcedureOutcome::Failed,
         "no card answered: 0 of 47 blocks written; not written: blocks 01-02, 04-06, 08-0A, "
         "0C-0E, 10-12, 14-16, 18-1A, 1C-1E, 20-22, 24-26, 28-2A, 2C-2E, 30-32, 34-36, 38-3A, "
         "3C-3E; trailers left as they are (--trailers writes them)"},
        {"an S70 image on an S50", kFreshS50, mifare::CardSize::S70, ProcedureOutcome::Incomplete,
         "card 01 02 03 04: 47 of 215 blocks written; not written: blocks 40-42, 44-46, 48-4A, "
         "4C-4E, 50-52, 54-56, 58-5A, 5C-5E, 60-62, 64-66, 68-6A, 6C-6E, 70-72, 74-76, 78-7A, "
         "7C-7E, 80-8E, 90-9E, A0-AE, B0-BE, C0-CE, D0-DE, E0-EE, F0-FE; trailers left as they "
         "are (--trailers writes them)"},
    };
    for (const Case& c : cases) {
        control.reset();
        ASSERT_EQ(control.loadField(c.field), "") << c.name;
        lines.clear();
        const mifare::RestoreResult result =
            mifare::restoreCard(session, mifare::CardImage(c.image), {});
        EXPECT_EQ(result.outcome, c.outcome) << c.name;
        ASSERT_FALSE(lines.empty()) << c.name;
        EXPECT_EQ(lines.back(), c.summary) << c.name;
    }
}

}  // namespace
}  // namespace rfid
