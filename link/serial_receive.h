#pragma once
// The serial receive path: the reader may send bytes on its own over a serial port (card
// detection messages). They are appended to ReceivedHex, traced in the USB debugging state, and
// recognised as cards in the card detection state. Nothing is ever written to the port.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "link/session.h"

namespace rfid {

// The two lines a card-detection message at the start of `receivedHex` reports (type code at
// characters 3-4, identifier from character 5 on, cut to the type's length or to what is
// there); empty for any other text.
std::vector<std::string> cardDetectionLines(std::string_view receivedHex);

// Reports a card-detection message held in ReceivedHex and clears it; leaves any other text to
// grow.
void checkcard(Session& session);

// One block of received bytes: appended to ReceivedHex, traced as " AA 00" in the USB
// debugging state, and checked for a card in the card detection state.
void receiveSerialBytes(Session& session, const std::uint8_t* bytes, std::size_t count);

}  // namespace rfid
