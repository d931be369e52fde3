#include "sim/iso14443b/iso14443b_interface.h"

#include <algorithm>

#include "sim/iso14443b/identity_card_commands.h"

namespace rfid::sim {
namespace {

constexpr std::uint8_t kCardRequest = 0x09;
constexpr std::uint8_t kAttrib = 0x0B;
constexpr std::uint8_t kReset = 0x0C;
constexpr std::uint8_t kSendData = 0x0D;
constexpr std::uint8_t kIdentityNumber = 0x26;
constexpr std::uint8_t kFileIdentifier = 0x27;

// The identity card's reads answer the length of what follows, then the eight bytes.
constexpr std::uint8_t kIdentityLength = 8;

}  // namespace

bool Iso14443BInterface::owns(std::uint8_t command) const {
    switch (command) {
        case kCardRequest:
        case kAttrib:
        case kReset:
        case kSendData:
        case kIdentityNumber:
        case kFileIdentifier:
            return true;
        default:
            return false;
    }
}

bool Iso14443BInterface::admit(CardModel& card) {
    auto* typeB = dynamic_cast<Iso14443BCard*>(&card);
    if (typeB == nullptr) {
        return false;
    }
    cards_.push_back(typeB);
    return true;
}

Reply Iso14443BInterface::execute(std::uint8_t command, std::span<const std::uint8_t> data) {
    switch (command) {
        case kCardRequest:
            return cardRequest(data);
        case kAttrib:
            return attrib(data);
        case kReset:
            return reset(data);
        case kSendData:
            return sendData(data);
        default:
            return identityCard(command, data);
    }
}

std::vector<Iso14443BCard*> Iso14443BInterface::wakeField() {
    if (active_ != nullptr) {
        active_->deselect();
        active_ = nullptr;
    }
    std::vector<Iso14443BCard*> answering;
    for (Iso14443BCard* card : cards_) {
        if (card->wakeUp()) {
            answering.push_back(card);
        }
    }
    return answering;
}

Iso14443BCard* Iso14443BInterface::requestCard() {
    const std::vector<Iso14443BCard*> answering = wakeField();
    const auto lowest = std::min_element(
        answering.begin(), answering.end(),
        [](const Iso14443BCard* a, const Iso14443BCard* b) { return a->pupi() < b->pupi(); });
    return lowest == answering.end() ? nullptr : *lowest;
}

Reply Iso14443BInterface::cardRequest(std::span<const std::uint8_t> data) {
    if (!data.empty()) {
        return failed(kCodeBadFormat);
    }
    const Iso14443BCard* card = requestCard();
    if (card == nullptr) {
        return failed(kCodeNoCard);
    }
    const Bytes atqb = card->atqb();
    Bytes reply{static_cast<std::uint8_t>(atqb.size())};
    reply.insert(reply.end(), atqb.begin(), atqb.end());
    return ok(std::move(reply));
}

Reply Iso14443BInterface::attrib(std::span<const std::uint8_t> data) {
    if (data.size() != Iso14443BCard::Pupi{}.size()) {
        return failed(kCodeBadFormat);
    }
    for (Iso14443BCard* card : wakeField()) {
        if (std::equal(data.begin(), data.end(), card->pupi().begin()) && card->attrib()) {
            active_ = card;
            return ok();
        }
    }
    return failed(kCodeNoCard);
}

Reply Iso14443BInterface::reset(std::span<const std::uint8_t> data) {
    if (!data.empty()) {
        return failed(kCodeBadFormat);
    }
    const Iso14443BCard* card = requestCard();
    if (card == nullptr) {
        return failed(kCodeNoCard);
    }
    return ok(Bytes(card->pupi().begin(), card->pupi().end()));
}

Reply Iso14443BInterface::sendData(std::span<const std::uint8_t> data) {
    if (data.empty() || static_cast<std::size_t>(data[0]) != data.size() - 1) {
        return failed(kCodeBadFormat);
    }
    if (active_ == nullptr) {
        return failed(kCodeNoCard);
    }
    std::optional<Bytes> answer = active_->transceive(data.subspan(1));
    if (!answer) {
        return failed(kCodeTimeout);
    }
    return ok(std::move(*answer));
}

Reply Iso14443BInterface::identityCard(std::uint8_t command, std::span<const std::uint8_t> data) {
    if (!data.empty()) {
        return failed(kCodeBadFormat);
    }
    Iso14443BCard* card = requestCard();
    if (card == nullptr || !card->attrib()) {
        return failed(kCodeNoCard);
    }
    active_ = card;
    const IdentityCardCommands* identity = card->identityCard();
    if (identity == nullptr) {
        return failed(kCodeUnsupported);
    }
    const IdentityBytes& bytes =
        command == kIdentityNumber ? identity->cardNumber() : identity->fileIdentifier();
    Bytes reply{kIdentityLength};
    reply.insert(reply.end(), bytes.begin(), bytes.end());
    return ok(std::move(reply));
}

}  // namespace rfid::sim
