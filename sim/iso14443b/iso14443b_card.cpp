#include "sim/iso14443b/iso14443b_card.h"

namespace rfid::sim {
namespace {

constexpr std::uint8_t kAtqbStart = 0x50;
constexpr std::uint8_t kRequestB = 0x05;
constexpr std::size_t kRequestBytes = 3;
constexpr std::uint8_t kInsSelect = 0xA4;

}  // namespace

Bytes Iso14443BCard::atqb() const {
    Bytes bytes{kAtqbStart};
    bytes.insert(bytes.end(), pupi_.begin(), pupi_.end());
    bytes.insert(bytes.end(), application_.begin(), application_.end());
    bytes.insert(bytes.end(), protocol_.begin(), protocol_.end());
    return bytes;
}

bool Iso14443BCard::wakeUp() {
    if (state_ == State::Active) {
        return false;
    }
    state_ = State::Ready;
    return true;
}

bool Iso14443BCard::attrib() {
    if (state_ != State::Ready) {
        return false;
    }
    state_ = State::Active;
    return true;
}

void Iso14443BCard::deselect() {
    if (state_ == State::Active) {
        state_ = State::Halted;
    }
}

bool Iso14443BCard::afiMatches(std::uint8_t afi) const {
    const std::uint8_t own = application_[0];
    if (afi == 0x00) {
        return true;
    }
    if ((afi & 0x0F) == 0) {
        return (afi & 0xF0) == (own & 0xF0);
    }
    return afi == own;
}

std::optional<Bytes> Iso14443BCard::transceive(std::span<const std::uint8_t> bytes) {
    if (bytes.size() == kRequestBytes && bytes[0] == kRequestB) {
        if (!afiMatches(bytes[1])) {
            return std::nullopt;
        }
        return atqb();
    }
    const std::optional<CommandApdu> apdu = parseCommandApdu(bytes);
    if (!apdu) {
        return apduAnswer(kSwWrongLength);
    }
    if (apdu->cla != 0x00) {
        return apduAnswer(kSwUnknownClass);
    }
    return answer(*apdu);
}

Bytes Iso14443BCard::answer(const CommandApdu& apdu) {
    if (apdu.ins == kInsSelect) {
        return apduAnswer(kSwFileNotFound);
    }
    return apduAnswer(kSwUnknownInstruction);
}

}  // namespace rfid::sim
