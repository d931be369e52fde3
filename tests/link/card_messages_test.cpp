#include "link/card_messages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "link/hex_text.h"
#include "link/serial_blocks.h"

namespace rfid {
namespace {

using Bytes = std::vector<std::uint8_t>;

// "C:000112345678" for a card, "X:000112" for a cut message, "D:FF" for data.
std::string shown(const SerialMessage& message) {
    const char* mark = message.kind == SerialMessage::Kind::Card  ? "C:"
                       : message.kind == SerialMessage::Kind::Cut ? "X:"
                                                                  : "D:";
    return mark + bytesToHex(message.bytes);
}

std::vector<std::string> readAll(CardMessageReader& reader, const std::vector<Bytes>& blocks,
                                 bool finish) {
    std::vector<std::string> out;
    for (const Bytes& block : blocks) {
        for (const SerialMessage& message : reader.read(block.data(), block.size())) {
            out.push_back(shown(message));
        }
    }
    if (finish) {
        for (const SerialMessage& message : reader.finish()) {
            out.push_back(shown(message));
        }
    }
    return out;
}

TEST(CardMessagesTest, BlocksAreReadAsMessagesBackToBack) {
    struct Case {
        const char* what;
        std::vector<std::string> blocks;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {"one message", {"000112345678"}, {"C:000112345678"}},
        {"each kind, back to back in one block, in order",
         {"AA0112345678"
          "BB0201020304050607"
          "CC0311223344"
          "DD040102030405060708"
          "EE05A1A2A3A4A5A6A7A8"},
         {"C:AA0112345678", "C:BB0201020304050607", "C:CC0311223344", "C:DD040102030405060708",
          "C:EE05A1A2A3A4A5A6A7A8"}},
        {"a message cut in two is joined", {"000112", "345678"}, {"C:000112345678"}},
        {"cut after its first byte", {"00", "0112345678"}, {"C:000112345678"}},
        {"a whole message and the start of the next, then its rest",
         {"0001123456780003AA", "BBCCDD"},
         {"C:000112345678", "C:0003AABBCCDD"}},
        {"a cut message the next block does not complete, then that block on its own",
         {"000112", "000112345678"},
         {"X:000112", "C:000112345678"}},
        {"a cut message left when the line closes", {"00041234"}, {"X:00041234"}},
        {"noise", {"FFFFFF"}, {"D:FFFFFF"}},
        {"an unknown type code", {"0006"}, {"D:0006"}},
        {"noise before a message in one block: data, no card",
         {"FF000112345678"},
         {"D:FF000112345678"}},
        {"a message and a byte that no message follows",
         {"00011234567899"},
         {"C:000112345678", "X:99"}},
        {"a burst of noise that ends like the start of a message, then a message",
         {"FF05AABB", "000112345678"},
         {"X:FF05AABB", "C:000112345678"}},
        {"a cut message, then noise longer than its rest",
         {"000112", "FFFFFFFFFF"},
         {"X:000112", "D:FFFFFFFFFF"}},
    };
    for (const Case& c : cases) {
        std::vector<Bytes> blocks;
        for (const std::string& block : c.blocks) {
            blocks.push_back(hexToBytes(block));
        }
        CardMessageReader reader;
        EXPECT_EQ(readAll(reader, blocks, true), c.shown) << c.what;
    }
}

// A stream of messages back to back, as a reader reporting cards in quick succession sends it:
// the port hands it out in blocks of 2048 bytes, which cut messages wherever they fall.
TEST(CardMessagesTest, AStreamCutAtTheBlockLimitLosesNoMessage) {
    std::mt19937 random(7);
    Bytes stream;
    std::vector<std::string> sent;
    while (stream.size() < 5 * kSerialBlockLimit) {
        const auto code = static_cast<std::uint8_t>(1 + random() % 5);
        Bytes message = {static_cast<std::uint8_t>(random()), code};
        for (std::size_t i = 0; i < cardKind(code)->idDigits / 2; ++i) {
            message.push_back(static_cast<std::uint8_t>(random()));
        }
        sent.push_back("C:" + bytesToHex(message));
        stream.insert(stream.end(), message.begin(), message.end());
    }
    std::vector<Bytes> blocks;
    SerialBlocks gather([&blocks](SerialBlock block) { blocks.push_back(std::move(block)); });
    gather.add(stream.data(), stream.size(), 0);
    gather.flush();
    ASSERT_GT(blocks.size(), 4u);
    CardMessageReader reader;
    EXPECT_EQ(readAll(reader, blocks, true), sent);
}

// Random bytes on a line at full speed for a minute: no card. The port hands them out in blocks
// of 2048 bytes, and a block is cards only if it names a kind (5 codes of 256) every 6 to 10
// bytes from its first byte to its last: at least 205 such codes for a full block, a chance below
// (5/256)^205 ≈ 1e-351; the minute's last, shorter block still needs dozens. The bound is
// therefore 0 cards, the same as for a line with no card on it.
TEST(CardMessagesTest, AMinuteOfNoiseAtLineSpeedGivesNoCard) {
    for (const int baud : {9600, 115200}) {
        std::mt19937 random(static_cast<unsigned>(baud));
        const std::int64_t bytesPerSecond = baud / 10;
        std::vector<Bytes> blocks;
        SerialBlocks gather([&blocks](SerialBlock block) { blocks.push_back(std::move(block)); });
        // The bytes arrive as a driver hands them out: a few at a time, every few milliseconds.
        std::size_t bytes = 0;
        for (std::int64_t ms = 0; ms < 60'000; ms += 5) {
            Bytes chunk(static_cast<std::size_t>(bytesPerSecond * 5 / 1000));
            for (std::uint8_t& byte : chunk) {
                byte = static_cast<std::uint8_t>(random());
            }
            bytes += chunk.size();
            gather.add(chunk.data(), chunk.size(), ms);
        }
        gather.flush();
        CardMessageReader reader;
        std::size_t cards = 0;
        std::size_t shownBytes = 0;
        for (const Bytes& block : blocks) {
            for (const SerialMessage& message : reader.read(block.data(), block.size())) {
                cards += message.kind == SerialMessage::Kind::Card;
                shownBytes += message.bytes.size();
            }
        }
        for (const SerialMessage& message : reader.finish()) {
            shownBytes += message.bytes.size();
        }
        EXPECT_EQ(cards, 0u) << baud << " baud, " << bytes << " bytes";
        // None of it vanishes: it is all shown as data.
        EXPECT_EQ(shownBytes, bytes) << baud;
    }
}

// 1,000 real messages of every kind: alone in a block, two to a block, cut in two at any point,
// and after a burst of noise in a block of its own. Each is reported once, in its own block.
TEST(CardMessagesTest, AThousandMessagesAreEachReportedOnce) {
    std::mt19937 random(24);
    const auto message = [&random] {
        const auto code = static_cast<std::uint8_t>(1 + random() % 5);
        Bytes bytes = {static_cast<std::uint8_t>(random()), code};
        for (std::size_t i = 0; i < cardKind(code)->idDigits / 2; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(random()));
        }
        return bytes;
    };
    const auto cards = [](const std::vector<SerialMessage>& messages) {
        std::vector<std::string> found;
        for (const SerialMessage& m : messages) {
            if (m.kind == SerialMessage::Kind::Card) {
                found.push_back(bytesToHex(m.bytes));
            }
        }
        return found;
    };
    CardMessageReader reader;
    int reported = 0;
    int noiseCards = 0;
    for (int round = 0; round < 200; ++round) {
        const Bytes alone = message();
        EXPECT_EQ(cards(reader.read(alone.data(), alone.size())),
                  std::vector<std::string>{bytesToHex(alone)});
        reported += 1;

        const Bytes first = message();
        const Bytes second = message();
        Bytes pair = first;
        pair.insert(pair.end(), second.begin(), second.end());
        EXPECT_EQ(cards(reader.read(pair.data(), pair.size())),
                  (std::vector<std::string>{bytesToHex(first), bytesToHex(second)}));
        reported += 2;

        const Bytes cut = message();
        const std::size_t at = 1 + random() % (cut.size() - 1);
        EXPECT_TRUE(cards(reader.read(cut.data(), at)).empty());
        EXPECT_EQ(cards(reader.read(cut.data() + at, cut.size() - at)),
                  std::vector<std::string>{bytesToHex(cut)})
            << "cut at " << at << ": " << bytesToHex(cut);
        reported += 1;

        {
            Bytes noise(1 + random() % 64);
            for (std::uint8_t& byte : noise) {
                byte = static_cast<std::uint8_t>(random());
            }
            noiseCards += static_cast<int>(cards(reader.read(noise.data(), noise.size())).size());
            const Bytes after = message();
            EXPECT_EQ(cards(reader.read(after.data(), after.size())),
                      std::vector<std::string>{bytesToHex(after)})
                << "after noise " << bytesToHex(noise);
            reported += 1;
        }
    }
    EXPECT_EQ(reported, 1000);
    // A short burst of noise alone in its block looks like a message when its second byte names
    // a kind and its length is that kind's: at most 5/256 of such blocks, about 4 of 200. None of
    // them takes or doubles a real card (checked above).
    EXPECT_LE(noiseCards, 4);
    std::cout << "noise blocks read as a card: " << noiseCards << " of 200\n";
}

}  // namespace
}  // namespace rfid
