#include "sim/iso14443b/iso14443b_interface.h"

#include <algorithm>
#include <functional>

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

// The card of the lowest PUPI; of equal PUPIs the first listed; none when none answered.
Iso14443BCard* lowestPupi(const std::vector<Iso14443BCard*>& answering) {
    const auto lowest = std::min_element(
        answering.begin(), answering.end(),
        [](const Iso14443BCard* a, const Iso14443BCard* b) { return a->pupi() < b->pupi(); });
    return lowest == answering.end() ? nullptr : *lowest;
}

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
    for (Iso14443BCard* card : active_) {
        card->deselect();
    }
    active_.clear();
    std::vector<Iso14443BCard*> answering;
    for (Iso14443BCard* card : cards_) {
        if (card->wakeUp()) {
            answering.push_back(card);
        }
    }
    return answering;
}

Iso14443BCard* Iso14443BInterface::requestCard() {
    return lowestPupi(wakeField());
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

bool Iso14443BInterface::activate(const std::vector<Iso14443BCard*>& answering,
                                  const Iso14443BCard::Pupi& pupi) {
    for (Iso14443BCard* card : answering) {
        if (card->pupi() == pupi && card->attrib()) {
            active_.push_back(card);
        }
    }
    return !active_.empty();
}

Reply Iso14443BInterface::attrib(std::span<const std::uint8_t> data) {
    Iso14443BCard::Pupi pupi{};
    if (data.size() != pupi.size()) {
        return failed(kCodeBadFormat);
    }
    std::copy(data.begin(), data.end(), pupi.begin());
    return activate(wakeField(), pupi) ? ok() : failed(kCodeNoCard);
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
    if (active_.empty()) {
        return failed(kCodeNoCard);
    }
    const std::span<const std::uint8_t> bytes = data.subspan(1);
    std::vector<Bytes> answers;
    // A request goes out to the whole field; anything else is for the active cards.
    const bool request = Iso14443BCard::isRequest(bytes);
    for (Iso14443BCard* card : request ? cards_ : active_) {
        std::optional<Bytes> answer = request ? card->request(bytes) : card->transceive(bytes);
        if (answer) {
            answers.push_back(std::move(*answer));
        }
    }
    // A card that took a halt is active no more.
    std::erase_if(active_, [](const Iso14443BCard* card) {
        return card->state() != Iso14443BCard::State::Active;
    });
    if (answers.empty()) {
        return failed(kCodeTimeout);
    }
    if (std::adjacent_find(answers.begin(), answers.end(), std::not_equal_to<>()) !=
        answers.end()) {
        return failed(kCodeReceiveError);
    }
    return ok(std::move(answers.front()));
}

Reply Iso14443BInterface::identityCard(std::uint8_t command, std::span<const std::uint8_t> data) {
    if (!data.empty()) {
        return failed(kCodeBadFormat);
    }
    const std::vector<Iso14443BCard*> answering = wakeField();
    const Iso14443BCard* chosen = lowestPupi(answering);
    if (chosen == nullptr || !activate(answering, chosen->pupi())) {
        return failed(kCodeNoCard);
    }
    if (active_.front()->identityCard() == nullptr) {
        return failed(kCodeUnsupported);
    }
    // Every card the ATTRIB made active answers the read; differing answers collide.
    std::optional<IdentityBytes> heard;
    for (Iso14443BCard* card : active_) {
        const IdentityCardCommands* identity = card->identityCard();
        if (identity == nullptr) {
            return failed(kCodeReceiveError);
        }
        const IdentityBytes& bytes =
            command == kIdentityNumber ? identity->cardNumber() : identity->fileIdentifier();
        if (heard && *heard != bytes) {
            return failed(kCodeReceiveError);
        }
        heard = bytes;
    }
    Bytes reply{kIdentityLength};
    reply.insert(reply.end(), heard->begin(), heard->end());
    return ok(std::move(reply));
}

}  // namespace rfid::sim
