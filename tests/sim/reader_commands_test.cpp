// The reader's system commands as the program sends them: through Send, the loaded library and
// the result reporting.

#include <ostream>
#include <string>
#include <vector>

#include "sim_session.h"

namespace rfid::testing {
namespace {

// Sends command bodies in hex through the session and checks two results: the whole reply frame
// left in ReceivedHex and the text lines reported for it. The first table tries single commands;
// the ReaderState tests run several in a row, where a setting made by one shows in the next. The
// discarded frames go straight into SendHex, since run() takes a command body and not a frame.
struct CommandCase {
    const char* name;
    // Command byte and data only; start, address, length, check and end are added on the way to
    // the reader.
    const char* command;
    const char* reply;  // ReceivedHex
    // Compared exactly and in order: one line for success, or the failure line followed by its
    // reason.
    std::vector<std::string> lines;
};

void PrintTo(const CommandCase& c, std::ostream* out) {
    *out << c.name;
}

// Goes with reason byte 85. The comparison includes the line break and runs byte by byte, so the
// encoding of this source has to match that of the reported text.
const std::string kBadFormat = "输入参数或者输入命令格式错误....\r\n";
const std::string kOverflow = "输入的参数大于最大允许范围，溢出.....\r\n";
const std::string kUnknownCommand = "读写设备接收到了未定义的命令.....\r\n";
const std::string kNoCard = "卡不存在....\r\n";

// A reply is AA, address, length, body, check and BB, the check being the XOR of address, length
// and body. For a format error that is 00 ^ 02 ^ 01 ^ 85 = 86. ReadSerial has length 0A: the
// status, the address and eight serial bytes.
const std::vector<CommandCase> kCommands = {
    {"SetAddress", "80 00", "AA00010001BB", {kOkLine}},
    {"SetAddressWithoutData", "80", "AA0002018586BB", {kFailLine, kBadFormat}},
    {"SetAddressTwoBytes", "80 01 02", "AA0002018586BB", {kFailLine, kBadFormat}},
    {"BaudLowest", "81 00", "AA00010001BB", {kOkLine}},
    {"BaudHighest", "81 04", "AA00010001BB", {kOkLine}},
    {"BaudAboveRange", "81 05", "AA0002011013BB", {kFailLine, kOverflow}},
    {"BaudWithoutCode", "81", "AA0002018586BB", {kFailLine, kBadFormat}},
    {"WriteSerial", "82 FF FF FF FF FF FF FF FF", "AA00010001BB", {kOkLine}},
    {"WriteSerialSevenBytes", "82 FF FF FF FF FF FF FF", "AA0002018586BB", {kFailLine, kBadFormat}},
    {"WriteSerialNineBytes",
     "82 FF FF FF FF FF FF FF FF FF",
     "AA0002018586BB",
     {kFailLine, kBadFormat}},
    {"ReadSerial", "83", "AA000A00000F0000000000000005BB", {kOkLine}},
    {"ReadSerialWithData", "83 00", "AA0002018586BB", {kFailLine, kBadFormat}},
    {"LedR", "87 16 03", "AA00010001BB", {kOkLine}},
    {"LedRCountMissing", "87 16", "AA0002018586BB", {kFailLine, kBadFormat}},
    {"Led", "88 16 03", "AA00010001BB", {kOkLine}},
    {"LedExtraByte", "88 16 03 00", "AA0002018586BB", {kFailLine, kBadFormat}},
    {"Buzzer", "89 16 03", "AA00010001BB", {kOkLine}},
    {"BuzzerNoData", "89", "AA0002018586BB", {kFailLine, kBadFormat}},
    {"ActiveReading", "0f01", "AA00010001BB", {kOkLine}},
    {"PassiveReading", "0f02", "AA00010001BB", {kOkLine}},
    {"ReadingModeUnknown", "0f03", "AA0002018586BB", {kFailLine, kBadFormat}},
    {"ReadingModeMissing", "0f", "AA0002018586BB", {kFailLine, kBadFormat}},
    {"EmptyCommand", "", "AA0002018586BB", {kFailLine, kBadFormat}},
    // No card lies in the field: a command of a radio standard finds none.
    {"MifareCommandWithoutCards",
     "20 00 01 10 FF FF FF FF FF FF",
     "AA0002018380BB",
     {kFailLine, kNoCard}},
    {"TypeBCommandWithoutCards", "09", "AA0002018380BB", {kFailLine, kNoCard}},
    {"Iso15693CommandWithoutCards", "10 06 00", "AA0002018380BB", {kFailLine, kNoCard}},
    {"UnknownCommand", "FE", "AA0002018F8CBB", {kFailLine, kUnknownCommand}},
};

class ReaderCommands : public SimSession, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(ReaderCommands, RepliesWithStatusAndCorrectFrame) {
    const CommandCase& c = GetParam();
    run(c.command);
    EXPECT_EQ(session.ReceivedHex, c.reply);
    EXPECT_EQ(lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(Sim, ReaderCommands, ::testing::ValuesIn(kCommands),
                         [](const auto& info) { return std::string(info.param.name); });

using ReaderState = SimSession;

// The eight bytes come back behind status and address. The four 01 cancel out in the check, which
// leaves 0A ^ 07 = 0D.
TEST_F(ReaderState, OutputFormatWrittenIsReadBack) {
    run("82 07 01 01 01 01 00 00 00");
    run("83");
    EXPECT_EQ(session.ReceivedHex, "AA000A000007010101010000000DBB");
}

// A command with too few bytes must not store the ones it has, or 01 02 03 would show up in the
// last reply.
TEST_F(ReaderState, RefusedSerialWriteKeepsTheStoredSerial) {
    run("82 FF FF FF FF FF FF FF FF");
    run("82 01 02 03");
    run("83");
    EXPECT_EQ(session.ReceivedHex, "AA000A0000FFFFFFFFFFFFFFFF0ABB");
}

TEST_F(ReaderState, NewAddressAnswersAndOldOneNoLonger) {
    // The reply to the change itself still comes from the old address.
    EXPECT_EQ(run("80 05"), Outcome::Success);
    EXPECT_EQ(session.ReceivedHex, "AA00010001BB");

    // Drops the line of the address change, so that the comparison below sees just the unanswered
    // command.
    lines.clear();
    EXPECT_EQ(run("83"), Outcome::NoReply);
    EXPECT_EQ(lines, std::vector<std::string>{kNoReplyLine});
    EXPECT_EQ(session.ReceivedHex, "");

    // setadd holds the address as hex text. The reply then shows 05 twice, in the head of the
    // frame and behind the status.
    session.setadd = "05";
    EXPECT_EQ(run("83"), Outcome::Success);
    EXPECT_EQ(session.ReceivedHex, "AA050A00050F0000000000000005BB");
}

// The reply comes back in upper case although setadd is in lower case, hence 1A in the expected
// text.
TEST_F(ReaderState, AddressSelectorInLowerCaseReachesTheSameReader) {
    run("80 1a");
    session.setadd = "1a";
    EXPECT_EQ(run("83"), Outcome::Success);
    EXPECT_EQ(session.ReceivedHex.substr(0, 10), "AA1A0A001A");
}

TEST_F(ReaderState, HighestAddressIsAccepted) {
    run("80 FF");
    session.setadd = "FF";
    EXPECT_EQ(run("83"), Outcome::Success);
}

struct DiscardedFrame {
    const char* name;
    // Sent as it stands. AA00018382BB would be a correct serial read, with the check 00 ^ 01 ^ 83
    // = 82; WrongCheck, WrongStart and WrongEnd each change one byte of it.
    const char* frame;
};

void PrintTo(const DiscardedFrame& c, std::ostream* out) {
    *out << c.name;
}

// Noise on the line: the reader stays silent, the session stores nothing.
const std::vector<DiscardedFrame> kDiscarded = {
    {"WrongCheck", "AA00018383BB"},     {"OtherAddress", "AA01018382BB"},
    {"WrongStart", "AB00018382BB"},     {"WrongEnd", "AA00018382BC"},
    {"LengthTooSmall", "AA0000838BBB"}, {"LengthTooLarge", "AA00028382BB"},
    {"TooShortForAFrame", "AA00BB"},    {"Nothing", ""},
};

class DiscardedFrames : public SimSession, public ::testing::WithParamInterface<DiscardedFrame> {};

// No line is reported here either, whereas run() reports kNoReplyLine when the reader stays
// silent.
TEST_P(DiscardedFrames, GetNoReply) {
    session.SendHex(GetParam().frame);
    EXPECT_EQ(session.ReceivedHex, "");
    EXPECT_TRUE(lines.empty());
}

INSTANTIATE_TEST_SUITE_P(Sim, DiscardedFrames, ::testing::ValuesIn(kDiscarded),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReaderState, WellFormedFrameOfTheLargestSizeIsAnswered) {
    // 250 bytes of command and data make a 255-byte frame.
    std::string command = "82";
    for (int i = 0; i < 249; ++i) {
        command += "00";
    }
    // 82 takes eight data bytes, so 249 are refused. That a refusal comes at all shows that the
    // frame was accepted, as silence would give NoReply.
    EXPECT_EQ(run(command), Outcome::Failure);
    EXPECT_EQ(session.ReceivedHex, "AA0002018586BB");
    EXPECT_EQ(lines, (std::vector<std::string>{kFailLine, kBadFormat}));
}

}  // namespace
}  // namespace rfid::testing
