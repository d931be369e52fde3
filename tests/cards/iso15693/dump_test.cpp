// The ISO15693 dump in the test's process: the system information read by its INFO flags, typed
// UIDs in either order, the manufacturers' codes, how many blocks a read holds, and the dump on
// the simulated reader and against replies that go wrong.

#include "cards/iso15693/dump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cards/iso15693/manufacturers.h"
#include "cards/iso15693/system_information.h"
#include "link/hex_text.h"
#include "support/fake_reader.h"
#include "support/simulated_reader.h"

namespace rfid {
namespace {

using cards::ProcedureOutcome;
using Lines = std::vector<std::string>;

// E0 04 01 50 2A 6C 31 D4 as the air carries it.
const std::string kAirUid = "D4316C2A500104E0";

bool has(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A reply frame at address 00 with its check byte.
std::string reply(std::uint8_t status, const std::string& data) {
    std::vector<std::uint8_t> body = {0x00, static_cast<std::uint8_t>(data.size() / 2 + 1), status};
    for (const std::uint8_t byte : hexToBytes(data)) {
        body.push_back(byte);
    }
    std::uint8_t check = 0;
    for (const std::uint8_t byte : body) {
        check ^= byte;
    }
    return "AA" + bytesToHex(body) + hexByte(check) + "BB";
}

TEST(Iso15693SystemInformation, FieldsFollowTheInfoFlags) {
    struct Case {
        const char* name;
        std::string data;
        std::optional<std::uint8_t> dsfid, afi, icReference;
        int blocks;
        std::size_t blockBytes;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"every field", "000F" + kAirUid + "08071B0301", 0x08, 0x07, 0x01, 28, 4, ""},
        {"the UID alone", "0000" + kAirUid, {}, {}, {}, 0, 0, ""},
        {"AFI and IC reference: no DSFID before the AFI",
         "000A" + kAirUid + "0703",
         {},
         0x07,
         0x03,
         0,
         0,
         ""},
        {"the block size's reserved bits are not the size",
         "0004" + kAirUid + "3FE3",
         {},
         {},
         {},
         64,
         4,
         ""},
        {"bytes past the fields are left alone",
         "0001" + kAirUid + "08FFFF",
         0x08,
         {},
         {},
         0,
         0,
         ""},
        {"short of an announced field",
         "000F" + kAirUid + "08071B",
         {},
         {},
         {},
         0,
         0,
         "13 bytes, short of the memory size its INFO flags announce"},
        {"short of the UID",
         "000F" + kAirUid.substr(2),
         {},
         {},
         {},
         0,
         0,
         "9 bytes, short of the UID"},
        {"the tag's error flag",
         "010F" + kAirUid + "08071B0301",
         {},
         {},
         {},
         0,
         0,
         "the tag's response flags say it failed"},
    };
    for (const Case& c : cases) {
        const iso15693::SystemInformationReading reading =
            iso15693::readSystemInformation(hexToBytes(c.data));
        EXPECT_EQ(reading.error, c.error) << c.name;
        if (!c.error.empty()) {
            EXPECT_FALSE(reading.information) << c.name;
            continue;
        }
        ASSERT_TRUE(reading.information) << c.name;
        const iso15693::SystemInformation& info = *reading.information;
        EXPECT_EQ(bytesToHex(info.uid), "E00401502A6C31D4") << c.name;
        EXPECT_EQ(info.dsfid, c.dsfid) << c.name;
        EXPECT_EQ(info.afi, c.afi) << c.name;
        EXPECT_EQ(info.icReference, c.icReference) << c.name;
        EXPECT_EQ(info.blocks, c.blocks) << c.name;
        EXPECT_EQ(info.blockBytes, c.blockBytes) << c.name;
    }
}

TEST(Iso15693Dump, TypedUidsManufacturersAndReadSizes) {
    const std::vector<std::pair<std::string, std::string>> uids = {
        {"E00401502A6C31D4", "E00401502A6C31D4"},
        {"d4 31 6c 2a 50 01 04 e0", "E00401502A6C31D4"},
        // E0 at neither end: taken as printed
        {"0102030405060708", "0102030405060708"},
        {"E00401502A6C31", ""},
        {"E00401502A6C31D40", ""},
    };
    for (const auto& [typed, printed] : uids) {
        const std::optional<iso15693::Uid> uid = iso15693::typedUid(typed);
        EXPECT_EQ(uid ? iso15693::compactUid(*uid) : "", printed) << typed;
    }

    EXPECT_EQ(iso15693::manufacturerText(0x04), "04 NXP Semiconductors");
    EXPECT_EQ(iso15693::manufacturerText(0x16), "16 EM Microelectronic-Marin");
    EXPECT_EQ(iso15693::manufacturerText(0x7A), "7A");

    // A reply frame holds 238 bytes of blocks with their security bytes; the count is a byte.
    EXPECT_EQ(iso15693::blocksARead(4), 47);
    EXPECT_EQ(iso15693::blocksARead(32), 7);
    EXPECT_EQ(iso15693::blocksARead(1), 119);
    EXPECT_EQ(iso15693::dumpExchanges(28, 4, true), 4);
    EXPECT_EQ(iso15693::dumpExchanges(47, 4, false), 2);
    EXPECT_EQ(iso15693::dumpExchanges(48, 4, false), 3);
    EXPECT_EQ(iso15693::dumpExchanges(256, 1, false), 4);
}

class Iso15693DumpOnTheSimulator : public testing::SimulatedReaderTest {};

// 100 blocks of 8 bytes: 26 a read. The 8-byte capability container (E2, size in its last two
// bytes) and a URI record after it; the DSFID locked.
TEST_F(Iso15693DumpOnTheSimulator, LargeBlocksLongContainerAndLockedDsfid) {
    ASSERT_EQ(control.loadField(R"({"cards": [{"family": "iso15693",
        "uid": "E0 02 00 00 00 00 12 34", "block_count": 100, "block_size": 8,
        "dsfid": "08", "dsfid_locked": true, "afi": "0A", "locked_blocks": [99],
        "blocks": {"0": "E2 40 00 01 00 00 00 64", "1": "03 0E D1 01 0A 55 04 61",
        "2": "2E 65 78 61 6D 70 6C 65", "3": "FE 00 00 00 00 00 00 00",
        "99": "99 99 99 99 99 99 99 99"}}]})"),
              "");
    const iso15693::TagDump result =
        iso15693::dumpTag(session, {*iso15693::typedUid("E002000000001234"), true, {}, {}, {}});
    EXPECT_EQ(result.outcome, ProcedureOutcome::Complete);
    EXPECT_EQ(result.exchanges, iso15693::dumpExchanges(100, 8, true));
    EXPECT_EQ(result.exchanges, 1 + 4 + 2);
    EXPECT_EQ(result.exchanges, counting.writes);
    EXPECT_EQ(result.image.shape.label, "ISO15693, 100 blocks of 8 bytes");
    EXPECT_EQ(result.image.unitBytes(99), std::vector<std::uint8_t>(8, 0x99));
    for (const char* line : {
             "IC manufacturer 02 STMicroelectronics, IC reference 01",
             "memory: 100 blocks of 8 bytes, 800 bytes",
             "AFI 0A, not locked",
             "DSFID 08, locked",
             "block 63: 99 99 99 99 99 99 99 99  locked",
             "locked: block 63",
             "NDEF: version 1.0, data area 800 bytes, readable, writable",
             "record 1: URI https://a.example",
         }) {
        EXPECT_TRUE(has(lines, line)) << line;
    }

    // The write-backs changed nothing; without them the locks are not probed.
    lines.clear();
    const iso15693::TagDump again =
        iso15693::dumpTag(session, {*iso15693::typedUid("E002000000001234"), false, {}, {}, {}});
    EXPECT_EQ(again.image.bytes, result.image.bytes);
    EXPECT_TRUE(has(lines, "AFI 0A, lock state not probed"));
    EXPECT_EQ(again.exchanges, 1 + 4);
}

// Replies that go wrong, from a scripted reader: how the dump ends and what it says.
TEST(Iso15693DumpEnds, RepliesThatGoWrong) {
    const std::string info = reply(0, "000F" + kAirUid + "0007020301");  // 3 blocks of 4
    const std::string blocks = reply(0,
                                     "00"
                                     "0011111111"
                                     "0022222222"
                                     "0133333333");
    struct Case {
        const char* name;
        std::vector<std::string> replies;
        ProcedureOutcome outcome;
        std::string lastLine;
    };
    const std::vector<Case> cases = {
        {"all well",
         {info, blocks, reply(0, "00"), reply(1, "94")},
         ProcedureOutcome::Complete,
         "locked: block 02"},
        {"no reply",
         {},
         ProcedureOutcome::NoReply,
         "tag E0 04 01 50 2A 6C 31 D4: the reader did not answer"},
        {"another tag answers",
         {reply(0,
                "000F"
                "0102030405060708"
                "0007020301")},
         ProcedureOutcome::Failed,
         "tag E0 04 01 50 2A 6C 31 D4: tag 08 07 06 05 04 03 02 01 answered in its place"},
        {"no memory size",
         {reply(0, "0003" + kAirUid + "0007")},
         ProcedureOutcome::Failed,
         "tag E0 04 01 50 2A 6C 31 D4: its system information gives no memory size"},
        {"a read short of its blocks",
         {info, reply(0, "000011111111")},
         ProcedureOutcome::Failed,
         "stopped at block 00: the reader's reply holds 5 bytes of blocks instead of 15"},
        {"the tag is smaller than it says",
         {info, reply(1, "93")},
         ProcedureOutcome::Incomplete,
         "block 00 refused: the tag is smaller than its system information says"},
        {"the write-back is not known to the tag",
         {info, blocks, reply(1, "90"), reply(0, "00")},
         ProcedureOutcome::Complete,
         "locked: block 02"},
        {"no reply to a write-back",
         {info, blocks},
         ProcedureOutcome::NoReply,
         "stopped at the AFI's write-back: the reader did not answer"},
    };
    for (const Case& c : cases) {
        testing::SessionFixture fixture;
        fixture.reader.replies.assign(c.replies.begin(), c.replies.end());
        const iso15693::TagDump result = iso15693::dumpTag(
            fixture.session, {*iso15693::typedUid("E00401502A6C31D4"), true, {}, {}, {}});
        EXPECT_EQ(result.outcome, c.outcome) << c.name;
        ASSERT_FALSE(fixture.lines.empty()) << c.name;
        EXPECT_EQ(fixture.lines.back(), c.lastLine) << c.name;
        // Every command is addressed to the tag, the UID as the air carries it.
        for (const std::string& frame : fixture.reader.written) {
            EXPECT_NE(frame.find(kAirUid), std::string::npos) << c.name << " " << frame;
        }
    }
    testing::SessionFixture fixture;
    fixture.reader.replies = {info, blocks, reply(1, "90"), reply(0, "00")};
    iso15693::dumpTag(fixture.session, {*iso15693::typedUid("E00401502A6C31D4"), true, {}, {}, {}});
    EXPECT_TRUE(has(fixture.lines, "AFI 07, lock state unknown (the tag answered 90 " +
                                       std::string("卡不支持这个命令....") + ")"));
    EXPECT_TRUE(has(fixture.lines, "DSFID 00, not locked"));
    // The read asks for all three blocks with their security bytes, addressed: flags 62.
    EXPECT_EQ(fixture.reader.written[1].substr(6, 8), "11620003");
}

}  // namespace
}  // namespace rfid
