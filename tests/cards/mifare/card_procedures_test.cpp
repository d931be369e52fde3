// The whole-card dump and restore in the test's process, on the simulated reader: how each ends,
// what it says last, and how many exchanges it takes.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "cards/common/image_file.h"
#include "cards/mifare/dump.h"
#include "cards/mifare/image_shapes.h"
#include "cards/mifare/restore.h"
#include "link/hex_text.h"
#include "support/simulated_reader.h"
#include "support/unwrapped_lines.h"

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

// The reader is asked first how many cards are in the field; sector 0 tries the three presets
// as key A; every later sector opens with the key that opened the one before; block 40 (hex)
// answers that no sector 10 exists.
const std::vector<DumpScene> kDumpScenes = {
    {"FreshS50",
     kFreshS50,
     {},
     ProcedureOutcome::Complete,
     "card 01 02 03 04, S50 (1 KB): 64 of 64 blocks read",
     1 + 3 + 15 + 1},
    // 40 sectors, the last 8 of 16 blocks read four at a time
    {"FreshS70",
     kFreshS70,
     {},
     ProcedureOutcome::Complete,
     "card 8C 21 D4 07, S70 (4 KB): 256 of 256 blocks read",
     1 + 3 + 39 + 8 * 3},
    // sector 2: as key A the last sector's key, then the two other presets; as key B the three
    {"SecretSector",
     kSecretSector,
     {},
     ProcedureOutcome::Incomplete,
     "card 3E 5A 91 C7, S50 (1 KB): 60 of 64 blocks read; not read: blocks 08-0B",
     1 + 3 + 1 + 2 * 3 + 13 + 1},
    {"NoCard", kNoCard, {}, ProcedureOutcome::Failed, "nothing read", 2},
    {"NoReply", kFreshS50, {SimFault::NoReply, 0}, ProcedureOutcome::NoReply, "nothing read", 2},
    {"DamagedReply",
     kFreshS50,
     {SimFault::DamagedStatus, 0},
     ProcedureOutcome::NoReply,
     "nothing read",
     2},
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

// Every data block known as zeros, the trailers unknown.
cards::CardImage zeroImage(mifare::CardSize size) {
    cards::CardImage image(mifare::imageShape(size));
    for (int block = 0; block < image.shape.units; ++block) {
        if (block != image.trailerOf(image.sectorOf(block))) {
            std::ranges::fill(image.unit(block), std::uint8_t{0});
        }
    }
    return image;
}

// Two cards whose UIDs differ in the first bit the radio sends: 21 43 65 87 answers first.
const std::string kTwoCards = R"({"cards": [{"family": "mifare-s50", "uid": "22 43 65 87"},
    {"family": "mifare-s50", "uid": "21 43 65 87"}]})";

class SeveralCardsTest : public testing::SimulatedReaderTest {};

// Said before the first sector is read or written, naming the card that is; one card in the
// field is not worth a word.
TEST_F(SeveralCardsTest, NamedBeforeTheFirstSector) {
    struct Case {
        const char* name;
        std::string field;
        std::vector<std::string> warnings;
    };
    const std::vector<Case> cases = {
        {"two cards",
         kTwoCards,
         {"several cards are in the field: %s the one with UID 21 43 65 87, which answers "
          "first"}},
        {"one card", kFreshS50, {}},
        {"no card", kNoCard, {}},
    };
    for (const bool restore : {false, true}) {
        for (const Case& c : cases) {
            const std::string name = c.name + std::string(restore ? ", restore" : ", dump");
            control.reset();
            ASSERT_EQ(control.loadField(c.field), "") << name;
            std::vector<std::string> warnings;
            bool started = false;
            const auto warn = [&](const std::string& text) {
                EXPECT_FALSE(started) << name << ": warned after the first sector";
                warnings.push_back(text);
            };
            if (restore) {
                mifare::RestoreRequest request;
                request.warn = warn;
                request.progress = [&](const mifare::RestoreProgress&) { started = true; };
                // block 0 unknown: the image names no card to compare with
                cards::CardImage image = zeroImage(mifare::CardSize::S50);
                std::ranges::fill(image.unit(0), std::nullopt);
                mifare::restoreCard(session, image, request);
            } else {
                mifare::DumpRequest request;
                request.warn = warn;
                request.progress = [&](const mifare::DumpProgress&) { started = true; };
                mifare::dumpCard(session, request);
            }
            std::vector<std::string> expected = c.warnings;
            for (std::string& text : expected) {
                text.replace(text.find("%s"), 2, restore ? "writing to" : "reading");
            }
            EXPECT_EQ(warnings, expected) << name;
        }
    }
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
    cards::CardImage changed = before.image;
    for (const int block : {1, 4, 0x3C}) {
        changed.unit(block)[0] = static_cast<std::uint8_t>(*changed.unit(block)[0] ^ 0xFF);
    }
    lines.clear();
    const mifare::RestoreResult written = mifare::restoreCard(session, changed, {});
    // Sector 2 was not read: nothing of it is written.
    EXPECT_EQ(written.outcome, ProcedureOutcome::Complete);
    EXPECT_EQ(testing::unwrapped(lines).back(),
              "card 3E 5A 91 C7: 44 of 44 blocks written; skipped, not in the dump: blocks 08-0A; "
              "trailers left as they are (--trailers writes them)");
    EXPECT_EQ(dump().image.bytes, changed.bytes);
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
        const mifare::RestoreResult result = mifare::restoreCard(session, zeroImage(c.image), {});
        EXPECT_EQ(result.outcome, c.outcome) << c.name;
        ASSERT_FALSE(lines.empty()) << c.name;
        EXPECT_EQ(testing::unwrapped(lines).back(), c.summary) << c.name;
        for (const std::string& line : lines) {
            EXPECT_LE(line.size(), 100u) << c.name << ": " << line;
        }
    }
}

// The card a dump is made of, and the card it is restored onto: sector 2 opens with keys no
// preset is, its data blocks read with key A or B and written with key B only (access 78 77 88),
// and each card holds its own text there.
const std::string kSourceCard = R"({"cards": [{"family": "mifare-s50", "uid": "3E 5A 91 C7",
    "sectors": {"2": {"key_a": "4D 3A 99 C3 51 DD", "access": "78 77 88 69",
                      "key_b": "1A 98 2C 7E 45 9A"}},
    "blocks": {"5": "43 6F 70 69 65 64 20 64 61 74 61 2E 00 00 00 00",
               "8": "53 65 63 74 6F 72 20 32 20 63 6F 70 69 65 64 2E"}}]})";
const std::string kTargetCard = R"({"cards": [{"family": "mifare-s50", "uid": "%UID%",
    "sectors": {"2": {"key_a": "4D 3A 99 C3 51 DD", "access": "78 77 88 69",
                      "key_b": "1A 98 2C 7E 45 9A"}},
    "blocks": {"5": "4F 6C 64 20 64 61 74 61 2E 00 00 00 00 00 00 00",
               "8": "53 65 63 74 6F 72 20 32 20 73 65 63 72 65 74 2E"}}]})";

mifare::MifareKey key(std::string_view hex) {
    mifare::MifareKey out{};
    const std::vector<std::uint8_t> bytes = hexToBytes(keepHexDigits(hex));
    std::copy(bytes.begin(), bytes.end(), out.begin());
    return out;
}

const mifare::MifareKey kTransport = key("FF FF FF FF FF FF");
const mifare::MifareKey kSector2A = key("4D 3A 99 C3 51 DD");
const mifare::MifareKey kSector2B = key("1A 98 2C 7E 45 9A");

std::string targetCard(const std::string& uid) {
    std::string field = kTargetCard;
    field.replace(field.find("%UID%"), 5, uid);
    return field;
}

class RoundTripTest : public testing::SimulatedReaderTest {
protected:
    mifare::DumpResult dumpWith(const std::vector<mifare::MifareKey>& keys) {
        lines.clear();
        mifare::DumpRequest request;
        request.keys = keys;
        return mifare::dumpCard(session, request);
    }

    // The image through the file: written in `format` and read back.
    static cards::CardImage throughFile(cards::ImageFormat format, const cards::CardImage& image) {
        const cards::ImageReading reading =
            cards::readImage(format, cards::writeImage(format, image), mifare::imageShapes());
        EXPECT_EQ(reading.error, "");
        return reading.image.value_or(image);
    }

    // Restores `image` onto the target card and dumps it before and after with every key:
    // each block the image knows reads back as the image has it (block 0 and, without
    // `trailers`, the trailers aside), and every other block as the card had it.
    mifare::RestoreResult restoreAndCompare(const cards::CardImage& image, bool trailers,
                                            const std::string& uid, const std::string& name) {
        control.reset();
        EXPECT_EQ(control.loadField(targetCard(uid)), "") << name;
        const std::vector<mifare::MifareKey> all = {kTransport, kSector2A, kSector2B};
        const cards::CardImage before = dumpWith(all).image;
        mifare::RestoreRequest request;
        request.keys = all;
        request.trailers = trailers;
        request.warn = [this](const std::string& text) { warnings.push_back(text); };
        lines.clear();
        const mifare::RestoreResult result = mifare::restoreCard(session, image, request);
        restoreLines = testing::unwrapped(lines);
        const cards::CardImage after = dumpWith(all).image;
        for (int block = 0; block < after.shape.units; ++block) {
            const bool trailer = block == after.trailerOf(after.sectorOf(block));
            const bool written = block != 0 && image.known(block) && (trailers || !trailer);
            const cards::CardImage& expected = written ? image : before;
            EXPECT_TRUE(std::ranges::equal(after.unit(block), expected.unit(block)))
                << name << ": block " << block << (written ? " (written)" : " (kept)");
        }
        return result;
    }

    std::vector<std::string> warnings;
    std::vector<std::string> restoreLines;
};

bool holds(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Dump, file, restore onto another card with a key list that opens every sector, dump again:
// what the dump knew is on the card; what it did not know (a sector no key opened, a key B not
// found) the card keeps, whatever the key list lets through.
TEST_F(RoundTripTest, WritesWhatTheDumpKnewAndKeepsTheRest) {
    struct Case {
        const char* name;
        std::vector<mifare::MifareKey> dumpKeys;
        std::string says;  // a line of the restore
    };
    const std::vector<Case> cases = {
        {"whole",
         {kTransport, kSector2A, kSector2B},
         "sector 02: blocks 08-0A written with key B 1A 98 2C 7E 45 9A; trailer 0B written with "
         "key B 1A 98 2C 7E 45 9A"},
        // the case that wrote zeros over "Sector 2 secret."
        {"sector 2 not read", mifare::presetKeys(), "sector 02 skipped: not in the dump"},
        // the case that wrote key B as 00 00 00 00 00 00
        {"key B of sector 2 not found",
         {kTransport, kSector2A},
         "sector 02: blocks 08-0A written with key B 1A 98 2C 7E 45 9A; trailer 0B skipped: key "
         "B not in the dump"},
    };
    const cards::ImageFormat formats[] = {cards::ImageFormat::Json, cards::ImageFormat::Raw,
                                          cards::ImageFormat::Eml, cards::ImageFormat::Text};
    for (const Case& c : cases) {
        control.reset();
        ASSERT_EQ(control.loadField(kSourceCard), "");
        const cards::CardImage dumped = dumpWith(c.dumpKeys).image;
        for (const cards::ImageFormat format : formats) {
            const std::string name =
                c.name + std::string(", ") + std::string(cards::formatName(format));
            const cards::CardImage image = throughFile(format, dumped);
            const mifare::RestoreResult result =
                restoreAndCompare(image, true, "3E 5A 91 C7", name);
            EXPECT_EQ(result.outcome, ProcedureOutcome::Complete) << name;
            EXPECT_TRUE(holds(restoreLines, c.says)) << name << "\n" << restoreLines.back();
            EXPECT_TRUE(warnings.empty()) << name << ": " << warnings.front();
        }
    }
}

// Copying onto a card of another UID is common: said before the first write, then done.
TEST_F(RoundTripTest, AnotherCardIsNamedAndWritten) {
    ASSERT_EQ(control.loadField(kSourceCard), "");
    const cards::CardImage dumped = dumpWith({kTransport, kSector2A, kSector2B}).image;
    const mifare::RestoreResult result =
        restoreAndCompare(dumped, false, "01 02 03 04", "another UID");
    EXPECT_EQ(result.outcome, ProcedureOutcome::Complete);
    EXPECT_EQ(warnings, std::vector<std::string>{"card 01 02 03 04 is not the dump's card 3E 5A "
                                                 "91 C7: writing to it all the same"});
}

// A dump made by another tool: a sector under its header, "--" for the bytes it did not read.
TEST_F(RoundTripTest, ForeignTextDumpRestores) {
    const std::string foreign =
        "+Sector: 1\r\n"
        "466F726569676E20626C6F636B2E0000\r\n"
        "--------------------------------\r\n"
        "0102030405060708090A0B0C0D0E0F10\r\n"
        "FFFFFFFFFFFFFF078069------------\r\n";
    const cards::ImageReading reading =
        cards::readImage(cards::ImageFormat::Text, foreign, mifare::imageShapes());
    ASSERT_EQ(reading.error, "");
    EXPECT_EQ(reading.image->shape.family, "mifare-s50");
    EXPECT_FALSE(reading.image->sectors[0].read);
    EXPECT_TRUE(reading.image->sectors[1].read);
    EXPECT_EQ(reading.image->sectors[1].keyA, kTransport);
    EXPECT_EQ(reading.image->sectors[1].keyB, std::nullopt);
    const mifare::RestoreResult result =
        restoreAndCompare(*reading.image, true, "3E 5A 91 C7", "foreign");
    EXPECT_EQ(result.outcome, ProcedureOutcome::Complete);
    EXPECT_TRUE(holds(restoreLines,
                      "sector 01: block 04 written with key A FF FF FF FF FF FF; "
                      "block 05 skipped: not in the dump; block 06 written with "
                      "key A FF FF FF FF FF FF; trailer 07 skipped: key B not in "
                      "the dump"))
        << restoreLines.front();
    EXPECT_EQ(restoreLines.back(),
              "card 3E 5A 91 C7: 2 of 2 blocks written; skipped, not in the dump: blocks 01-03, "
              "05, 07-3F");
}

}  // namespace
}  // namespace rfid
