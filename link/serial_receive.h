#pragma once
// The serial receive path: the reader may send bytes on its own over a serial port (card
// detection messages). They are appended to ReceivedHex, traced in the USB debugging state, and
// recognised as cards in the card detection state. Nothing is ever written to the port.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "link/card_messages.h"
#include "link/session.h"

namespace rfid {

// How much hex text serial bytes may leave in ReceivedHex: the newest characters are kept, so a
// peer that never stops sending cannot make the program hold more.
inline constexpr std::size_t kSerialTextLimit = 64 * 1024;

// Appends the bytes to `received` as compact hex, keeping its last kSerialTextLimit characters,
// and returns them in the serial trace form (" AA 00").
std::string appendSerialBytes(std::string& received, const std::uint8_t* bytes, std::size_t count);

// The log lines for what detection found in a block: a card's two lines as the window has
// always shown them, a cut message and received data each as one line with their bytes.
std::vector<std::string> messageLines(const SerialMessage& message);

// The receive path of one open port: it keeps the start of a message cut at the end of a block
// until the next block comes.
class SerialReceiver {
public:
    // One block of received bytes: appended to ReceivedHex, traced as " AA 00" in the USB
    // debugging state, and read for cards in the card detection state, where ReceivedHex is
    // left holding only a message still waiting for its rest.
    void receive(Session& session, const std::uint8_t* bytes, std::size_t count);
    // The port is closing: a message still waiting is reported as cut.
    void finish(Session& session);

private:
    void checkcard(Session& session, const std::vector<SerialMessage>& messages);

    CardMessageReader reader_;
};

}  // namespace rfid
