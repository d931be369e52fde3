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

void receive(Session& session, const std::string& hex) {
    const std::vector<std::uint8_t> bytes = hexToBytes(hex);
    receiveSerialBytes(session, bytes.data(), bytes.size());
}

// In the card detection state, blocks that hold no card must not stop the detection of the
// cards that follow them.
TEST(SerialReceiveTest, DetectionRecoversAfterBlocksThatNameNoCard) {
    struct Case {
        const char* what;
        std::vector<std::string> blocks;
        Lines lines;
        std::string left;  // ReceivedHex afterwards
    };
    const std::vector<Case> cases = {
        {"noise, then a whole message", {"FFFFFF", "000112345678"}, kS50, ""},
        {"a split message: the short identifier, the rest dropped, then a whole message",
         {"000112", "345678", "000112345678"},
         {"检测到S50/S70卡", "卡的ID号码为： 12\r\n", kS50[0], kS50[1]},
         ""},
        {"an unknown type code", {"0006", "000112345678"}, kS50, ""},
        {"noise and a message in one block start with the noise: nothing, then afresh",
         {"FF000112345678", "000112345678"},
         kS50,
         ""},
        // Too short to hold a type code: kept, so the block after it completes the message.
        {"a lone first byte", {"00", "0112345678"}, kS50, ""},
        {"a lone byte, then one that makes a text naming no card", {"00", "00"}, {}, ""},
        {"a type code without identifier",
         {"0001"},
         {"检测到S50/S70卡", "卡的ID号码为： \r\n"},
         ""},
    };
    for (const Case& c : cases) {
        SessionFixture f;
        f.session.readingState = ReadingState::CardDetect;
        for (const std::string& block : c.blocks) {
            receive(f.session, block);
        }
        EXPECT_EQ(f.lines, c.lines) << c.what;
        EXPECT_EQ(f.session.ReceivedHex, c.left) << c.what;
    }
}

// A peer that never stops sending: the text kept is bounded, and it is the newest bytes, whole.
TEST(SerialReceiveTest, TextFromThePortIsBoundedToItsNewestBytes) {
    for (const ReadingState state : {ReadingState::ReadWrite, ReadingState::UsbDebug}) {
        SessionFixture f;
        f.session.readingState = state;
        std::vector<std::uint8_t> block(2047);
        std::string all;
        for (int round = 0; round < 100; ++round) {
            for (std::size_t i = 0; i < block.size(); ++i) {
                block[i] = static_cast<std::uint8_t>(round * 7 + i);
            }
            all += bytesToHex(block);
            receiveSerialBytes(f.session, block.data(), block.size());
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

TEST(SerialReceiveTest, DetectionTellsAShortIdentifierFromAWholeOne) {
    EXPECT_TRUE(detectCard("000112345678")->complete);
    EXPECT_EQ(detectCard("00011234")->identifier, "1234");
    EXPECT_FALSE(detectCard("00011234")->complete);
    EXPECT_EQ(detectCard("0002010203040506070809")->identifier, "01020304050607");
    EXPECT_FALSE(detectCard("FFFF12345678"));
    EXPECT_FALSE(detectCard("000"));
}

}  // namespace
}  // namespace rfid
