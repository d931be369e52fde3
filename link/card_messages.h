#pragma once
// Card-detection messages read out of the blocks a serial port delivers. A message is a first
// byte (not examined), a type code naming the card kind, and the card's identifier, whose length
// the kind fixes; there is no frame mark and no check byte, so a message is known only by where
// a block starts and by its length. A block is read as messages back to back from its start:
// every one of them is a card, a message cut short at the block's end waits for the next block,
// and a block that is not messages back to back is received data, none of it a card.
//
// Why noise cannot pass for cards: a random byte names a kind with chance 5/256, and a block
// must name one every 6 to 10 bytes from its first byte to its last. A port flooded at line
// speed hands out blocks of 2048 bytes, which would need some 205 kinds in a row: a chance below
// (5/256)^205, none in any lifetime. Only a short burst of noise, alone in its block, can look
// like a message, as it would to any reader of this format.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace rfid {

struct CardKind {
    std::uint8_t code;            // the type code, 0x01 to 0x05
    std::string_view codeText;    // "01"
    std::string_view firstLine;   // "检测到S50/S70卡"
    std::string_view secondLine;  // "卡的ID号码为： ", the identifier follows it
    std::size_t idDigits;         // hex digits of the identifier
};

// The kind a type code names; null for any other code.
const CardKind* cardKind(std::uint8_t code);

struct SerialMessage {
    enum class Kind {
        Card,  // a whole message of a known kind
        Cut,   // the start of a message that the next block did not complete
        Data,  // bytes that are no messages back to back
    };
    Kind kind;
    const CardKind* card;  // the kind named, for Card and for Cut once its code arrived
    std::vector<std::uint8_t> bytes;
};

class CardMessageReader {
public:
    // Reads one block; a message left cut at the end of the block before is joined with it
    // when that makes whole messages, else reported as cut first.
    std::vector<SerialMessage> read(const std::uint8_t* bytes, std::size_t count);
    // The line is closing: a message still waiting for its rest is reported as cut.
    std::vector<SerialMessage> finish();

    // The start of a message waiting for the next block.
    const std::vector<std::uint8_t>& waiting() const { return waiting_; }

private:
    std::vector<std::uint8_t> waiting_;
    bool waitingFromFullBlock_ = false;
};

}  // namespace rfid
