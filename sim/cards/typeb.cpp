#include "sim/cards/typeb.h"

namespace rfid::sim {
namespace {

constexpr std::uint8_t kInsGetChallenge = 0x84;
constexpr std::uint8_t kInsUid = 0x36;
constexpr std::size_t kChallengeBytes = 8;

}  // namespace

IdentityCard::IdentityCard(Pupi pupi, ApplicationData application, ProtocolInfo protocol,
                           IdentityBytes number, IdentityBytes file)
    : Iso14443BCard(pupi, application, protocol),
      number_(number),
      file_(file),
      challenges_(std::random_device{}()) {}

Bytes IdentityCard::answer(const CommandApdu& apdu) {
    if (apdu.ins != kInsGetChallenge && apdu.ins != kInsUid) {
        return Iso14443BCard::answer(apdu);
    }
    if (apdu.p1 != 0 || apdu.p2 != 0) {
        return apduAnswer(kSwWrongP1P2);
    }
    if (!apdu.data.empty() || apdu.le != kChallengeBytes) {
        return apduAnswer(kSwWrongLength);
    }
    if (apdu.ins == kInsUid) {
        return apduAnswer(kSwOk, Bytes(number_.begin(), number_.end()));
    }
    Bytes challenge;
    for (std::size_t i = 0; i < kChallengeBytes; ++i) {
        challenge.push_back(static_cast<std::uint8_t>(challenges_() & 0xFF));
    }
    return apduAnswer(kSwOk, std::move(challenge));
}

}  // namespace rfid::sim
