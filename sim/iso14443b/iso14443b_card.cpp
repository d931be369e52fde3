#include "sim/iso14443b/iso14443b_card.h"

#include <algorithm>

namespace rfid::sim {
namespace {

constexpr std::uint8_t kAtqbStart = 0x50;
constexpr std::uint8_t kRequestB = 0x05;
constexpr std::size_t kRequestBytes = 3;
// In the request's parameter byte: WUPB rather than REQB.
constexpr std::uint8_t kWakeUpBit = 0x08;
constexpr std::uint8_t kHaltB = 0x50;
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

bool Iso14443BCard::isRequest(std::span<const std::uint8_t> bytes) {
    return bytes.size() == kRequestBytes && bytes[0] == kRequestB;
}

std::optional<Bytes> Iso14443BCard::request(std::span<const std::uint8_t> bytes) {
    // An active card has left the anticollision behind; a halted one wakes only to WUPB.
    const bool wakeUp = (bytes[2] & kWakeUpBit) != 0;
    if (state_ == State::Active || (state_ == State::Halted && !wakeUp) || !afiMatches(bytes[1])) {
        return std::nullopt;
    }
    state_ = State::Ready;
    return atqb();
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
    // HLTB: 50 and the card's PUPI, answered with 00; the card halts. Another PUPI's halt is
    // not for it.
    if (bytes.size() == 1 + pupi_.size() && bytes[0] == kHaltB) {
        if (!std::equal(pupi_.begin(), pupi_.end(), bytes.begin() + 1)) {
            return std::nullopt;
        }
        state_ = State::Halted;
        return Bytes{0x00};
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
