#pragma once
// The serial receive path: the reader may send bytes on its own over a serial port (card
// detection messages). They are appended to ReceivedHex, traced in the USB debugging state, and
// recognised as cards in the card detection state. Nothing is ever written to the port.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/session.h"

namespace rfid {

// How much hex text serial bytes may leave in ReceivedHex: the newest characters are kept, so a
// peer that never stops sending cannot make the program hold more.
inline constexpr std::size_t kSerialTextLimit = 64 * 1024;

// A card-detection message: first byte (not examined), type code, identifier.
struct CardDetection {
    std::string_view code;        // "01" to "05"
    std::string_view firstLine;   // "检测到S50/S70卡"
    std::string_view secondLine;  // "卡的ID号码为： ", the identifier follows it
    std::string identifier;       // cut to the type's length, or as many digits as are there
    bool complete = false;        // the identifier has the type's full length
};

// The message at the start of `receivedHex` (type code at characters 3-4, identifier from
// character 5 on); empty when the code names no card or the text is shorter than four digits.
std::optional<CardDetection> detectCard(std::string_view receivedHex);

// The two lines a card-detection message at the start of `receivedHex` reports; empty for any
// other text.
std::vector<std::string> cardDetectionLines(std::string_view receivedHex);

// Reports a card-detection message held in ReceivedHex and clears it; leaves any other text.
void checkcard(Session& session);

// Appends the bytes to `received` as compact hex, keeping its last kSerialTextLimit characters,
// and returns them in the serial trace form (" AA 00").
std::string appendSerialBytes(std::string& received, const std::uint8_t* bytes, std::size_t count);

// After detection has looked at a block: a text that holds a type code naming no card (noise,
// or the rest of a message split in two) is dropped, so the next block starts afresh instead of
// being read behind it. A text too short to hold a code is kept for the next block.
void dropUnmatchedMessage(std::string& received);

// One block of received bytes: appended to ReceivedHex, traced as " AA 00" in the USB
// debugging state, and checked for a card in the card detection state.
void receiveSerialBytes(Session& session, const std::uint8_t* bytes, std::size_t count);

}  // namespace rfid
