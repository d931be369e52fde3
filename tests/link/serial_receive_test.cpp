#include "link/serial_receive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/hex_text.h"
#include "support/fake_reader.h"

namespace rfid {
namespace {

using testing::SessionFixture;
using Lines = std::vector<std::string>;

const Lines kS50 = {"检测到S50/S70卡", "卡的ID号码为： 12345678\r\n"};

void receive(SerialReceiver& receiver, Session& session, const std::string& hex) {
    const std::vector<std::uint8_t> bytes = hexToBytes(hex);
    receiver.receive(session, bytes.data(), bytes.size());
}

// In the card detection state each whole message is reported with the lines the window has
// always shown, a cut one is joined with the block that completes it, and what is no card is
// shown as data: blocks that hold no card never stop the detection of the cards that follow.
TEST(SerialReceiveTest, CardDetectionReportsEachWholeMessageOnce) {
    struct Case {
        const char* what;
        std::vector<std::string> blocks;
        Lines lines;
        std::string left;  // ReceivedHex afterwards
    };
    const Lines twice = {kS50[0], kS50[1], kS50[0], kS50[1]};
    const std::vector<Case> cases = {
        {"a whole message", {"000112345678"}, kS50, ""},
        {"two messages in one block",
         {"000112345678"
          "000112345678"},
         twice,
         ""},
        {"noise, then a whole message",
         {"FFFFFF", "000112345678"},
         {"收到的数据： FF FF FF", kS50[0], kS50[1]},
         ""},
        {"a message cut in two", {"000112", "345678"}, kS50, ""},
        {"a cut message waits in ReceivedHex", {"000112"}, {}, "000112"},
        {"a cut message the next block does not complete",
         {"000112", "000112345678"},
         {"收到不完整的卡消息： 00 01 12", kS50[0], kS50[1]},
         ""},
        {"noise and a message in one block",
         {"FF000112345678"},
         {"收到的数据： FF 00 01 12 34 56 78"},
         ""},
    };
    for (const Case& c : cases) {
        SessionFixture f;
        SerialReceiver receiver;
        f.session.readingState = ReadingState::CardDetect;
        for (const std::string& block : c.blocks) {
            receive(receiver, f.session, block);
        }
        EXPECT_EQ(f.lines, c.lines) << c.what;
        EXPECT_EQ(f.session.ReceivedHex, c.left) << c.what;
    }
}

TEST(SerialReceiveTest, ACutMessageLeftAtTheCloseIsReportedAsCut) {
    SessionFixture f;
    SerialReceiver receiver;
    f.session.readingState = ReadingState::CardDetect;
    receive(receiver, f.session, "00041234");
    receiver.finish(f.session);
    EXPECT_EQ(f.lines, Lines{"收到不完整的卡消息： 00 04 12 34"});
    EXPECT_EQ(f.session.ReceivedHex, "");
}

// A peer that never stops sending: the text kept is bounded, and it is the newest bytes, whole.
TEST(SerialReceiveTest, TextFromThePortIsBoundedToItsNewestBytes) {
    for (const ReadingState state : {ReadingState::ReadWrite, ReadingState::UsbDebug}) {
        SessionFixture f;
        f.session.readingState = state;
        SerialReceiver receiver;
        std::vector<std::uint8_t> block(2047);
        std::string all;
        for (int round = 0; round < 100; ++round) {
            for (std::size_t i = 0; i < block.size(); ++i) {
                block[i] = static_cast<std::uint8_t>(round * 7 + i);
            }
            all += bytesToHex(block);
            receiver.receive(f.session, block.data(), block.size());
        }
        ASSERT_EQ(f.session.ReceivedHex.size(), kSerialTextLimit);
        EXPECT_EQ(f.session.ReceivedHex, all.substr(all.size() - kSerialTextLimit));
        // The trace shows every block whole.
        if (state == ReadingState::UsbDebug) {
            ASSERT_EQ(f.lines.size(), 100u);
            EXPECT_EQ(f.lines.back().size(), 3 * block.size());
        }
    }
}

}  // namespace
}  // namespace rfid
