/*
 * Plays the reader's ISO14443-A commands against the admitted cards. Apart from halt, a command is
 * parsed first; then selectCard ends the earlier dialogue, sends the request, picks one card and
 * makes it Active, and the command runs on it. selected_ and twins_ carry that selection over to a
 * later halt, which sends no request of its own. The twins are cards with the chosen card's UID:
 * the reader cannot address them separately, so they share its commands or make the command fail.
 */
#include "sim/iso14443a/iso14443a_interface.h"

#include <algorithm>
#include <iterator>

#include "sim/iso14443a/iso14443a_commands.h"
#include "sim/iso14443a/mifare_classic_firmware.h"
#include "sim/iso14443a/ultralight_firmware.h"

namespace rfid::sim {
namespace {

using namespace iso14443a;

constexpr std::uint8_t kReqa = 0x26;
constexpr std::uint8_t kWupa = 0x52;

bool bitOf(const Iso14443ACard::CascadeBytes& bytes, std::size_t bit) {
    // Bits leave each byte lowest first: bit 10 is bit 2 of byte 1.
    return ((bytes[bit / 8] >> (bit % 8)) & 1) != 0;
}

// The card that anticollision chooses among `candidates` (not empty).
Iso14443ACard* anticollision(std::vector<Iso14443ACard*> candidates) {
    for (std::size_t level = 0;; ++level) {
        // Every candidate has this level: they sent the same cascade tag at the level before.
        for (std::size_t bit = 0; bit < 32; ++bit) {
            std::vector<Iso14443ACard*> ones;
            std::copy_if(
                candidates.begin(), candidates.end(), std::back_inserter(ones),
                [&](const Iso14443ACard* card) { return bitOf(card->cascadeBytes(level), bit); });
            // When candidates differ in a bit, those sending 1 stay. First bytes 04 and 08 part at
            // bit 2, where 04 has a 1 and wins. If all agree, nobody drops out.
            if (!ones.empty() && ones.size() != candidates.size()) {
                candidates = std::move(ones);
            }
        }
        // Cards with equal UIDs cannot be told apart on the air; the first one listed wins.
        const auto complete = std::find_if(
            candidates.begin(), candidates.end(),
            [&](const Iso14443ACard* card) { return card->cascadeLevels() == level + 1; });
        if (complete != candidates.end()) {
            return *complete;
        }
    }
}

// The card number that commands 20 to 24 return has room for four bytes: a longer UID is given
// by its first four, as the card-number command's reply begins it.
Bytes cardNumber(const Bytes& uid) {
    return Bytes(uid.begin(), uid.begin() + 4);
}

}  // namespace

// Keep this list in step with execute, whose default branch hands the remaining commands to the
// Mifare Classic parser.
bool Iso14443AInterface::owns(std::uint8_t command) const {
    switch (command) {
        case kHalt:
        case kReadBlocks:
        case kWriteBlocks:
        case kInitialiseValue:
        case kDecrement:
        case kIncrement:
        case kReadCardNumber:
        case kUltralightReadPages:
        case kUltralightWritePage:
        case kUltralightReadSerial:
            return true;
        default:
            return false;
    }
}

bool Iso14443AInterface::admit(CardModel& card) {
    auto* iso14443a = dynamic_cast<Iso14443ACard*>(&card);
    if (iso14443a == nullptr) {
        return false;
    }
    // Only the pointer is kept, so the card must outlive its use here. The order of admission
    // decides which of several cards with equal UIDs is chosen.
    cards_.push_back(iso14443a);
    return true;
}

Reply Iso14443AInterface::execute(std::uint8_t command, std::span<const std::uint8_t> data) {
    switch (command) {
        case kHalt:
            return halt(data);
        case kReadCardNumber:
            return readCardNumber(data);
        case kUltralightReadPages:
        case kUltralightWritePage:
        case kUltralightReadSerial:
            return ultralight(command, data);
        default:
            return mifareClassic(command, data);
    }
}

std::optional<Iso14443AInterface::Selection> Iso14443AInterface::selectCard(bool wakeUp,
                                                                            const Speaks& speaks) {
    // Without this, a card still Ready or Active would take the new request as the end of its
    // dialogue and stay silent.
    for (Iso14443ACard* card : cards_) {
        card->release();
    }
    selected_ = nullptr;
    twins_.clear();

    std::vector<Iso14443ACard*> answering;
    for (Iso14443ACard* card : cards_) {
        if (card->request(wakeUp)) {
            answering.push_back(card);
        }
    }
    if (answering.empty()) {
        return std::nullopt;
    }

    // A copy, as the loop below thins it out, while twins and several are worked out from all
    // cards that answered.
    std::vector<Iso14443ACard*> remaining = answering;
    Iso14443ACard* chosen = anticollision(remaining);
    // Passes over cards that lack the wanted command set, one at a time. The last one left is
    // chosen even if it lacks the set, so callers check again.
    while (speaks && !speaks(*chosen) && remaining.size() > 1) {
        std::erase(remaining, chosen);
        chosen = anticollision(remaining);
    }

    Selection selection{chosen, false, {}};
    for (Iso14443ACard* card : answering) {
        if (card == chosen) {
            continue;
        }
        // With the same UID, the reader's select reaches this card too: it becomes Active with the
        // chosen one and does not count towards several.
        if (card->uid() == chosen->uid()) {
            card->select();
            selection.twins.push_back(card);
        } else {
            selection.several = true;
            card->release();
        }
    }
    chosen->select();
    selected_ = chosen;
    twins_ = selection.twins;
    return selection;
}

void Iso14443AInterface::releaseSelected() {
    for (Iso14443ACard* card : twins_) {
        card->release();
    }
    if (selected_ != nullptr) {
        selected_->release();
    }
    twins_.clear();
    selected_ = nullptr;
}

Reply Iso14443AInterface::unsupported(Iso14443ACard&) {
    // The card takes the first command it does not know as the end of its dialogue.
    releaseSelected();
    return failed(kCodeUnsupported);
}

Reply Iso14443AInterface::halt(std::span<const std::uint8_t> data) {
    if (!data.empty()) {
        return failed(kCodeBadFormat);
    }
    // Halt needs no request: it goes to the card the previous command left selected, and to
    // its twins, which take it as theirs.
    for (Iso14443ACard* twin : twins_) {
        twin->halt();
    }
    twins_.clear();
    if (selected_ == nullptr || !selected_->halt()) {
        selected_ = nullptr;
        return failed(kCodeNoCard);
    }
    selected_ = nullptr;
    return ok();
}

Reply Iso14443AInterface::readCardNumber(std::span<const std::uint8_t> data) {
    if (data.size() != 2 || (data[0] != kReqa && data[0] != kWupa) || data[1] > 0x01) {
        return failed(kCodeBadFormat);
    }
    const std::optional<Selection> selection = selectCard(data[0] == kWupa);
    if (!selection) {
        return failed(kCodeNoCard);
    }
    // A leading 01 tells that cards with other UIDs answered too; a lone card 04 11 22 33 gives 00
    // 04 11 22 33.
    Bytes reply{static_cast<std::uint8_t>(selection->several ? 0x01 : 0x00)};
    const Bytes& uid = selection->card->uid();
    reply.insert(reply.end(), uid.begin(), uid.end());
    // Halting the card just read makes it ignore later REQA requests, so the next such command can
    // find another card.
    if (data[1] == 0x01) {
        for (Iso14443ACard* twin : selection->twins) {
            twin->halt();
        }
        selection->card->halt();
        selected_ = nullptr;
        twins_.clear();
    }
    return ok(std::move(reply));
}

Reply Iso14443AInterface::mifareClassic(std::uint8_t command, std::span<const std::uint8_t> data) {
    // Parsed before any card is touched, so a malformed request leaves the current selection as it
    // was.
    const std::optional<MifareClassicRequest> request = parseMifareClassic(command, data);
    if (!request) {
        return failed(kCodeBadFormat);
    }
    const std::optional<Selection> selection = selectCard(
        request->all, [](Iso14443ACard& card) { return card.mifareClassic() != nullptr; });
    if (!selection) {
        return failed(kCodeNoCard);
    }
    MifareClassicCommands* card = selection->card->mifareClassic();
    if (card == nullptr) {
        return unsupported(*selection->card);
    }
    // Cards with equal UIDs would all take part, so the request runs on none of them and ends as a
    // failed authentication.
    if (!selection->twins.empty()) {
        releaseSelected();
        return failed(kCodeAuthentication);
    }
    return runMifareClassic(*request, *card, cardNumber(selection->card->uid()));
}

Reply Iso14443AInterface::ultralight(std::uint8_t command, std::span<const std::uint8_t> data) {
    const std::optional<UltralightRequest> request = parseUltralight(command, data);
    if (!request) {
        return failed(kCodeBadFormat);
    }
    const std::optional<Selection> selection =
        selectCard(request->all, [](Iso14443ACard& card) { return card.ultralight() != nullptr; });
    if (!selection) {
        return failed(kCodeNoCard);
    }
    UltralightCommands* card = selection->card->ultralight();
    if (card == nullptr) {
        return unsupported(*selection->card);
    }
    const Reply reply = runUltralight(*request, *card, selection->card->uid());
    bool alike = true;
    for (Iso14443ACard* twin : selection->twins) {
        if (UltralightCommands* other = twin->ultralight()) {
            const Reply answer = runUltralight(*request, *other, twin->uid());
            // The twin has already run the request by now, so a write goes to each Ultralight twin
            // even after an earlier answer differed.
            alike = alike && answer.status == reply.status && answer.data == reply.data;
        }
    }
    // Equal answers pass for one; differing ones come out as a receive error, and the cards are
    // released.
    if (!alike) {
        releaseSelected();
        return failed(kCodeReceiveError);
    }
    return reply;
}

}  // namespace rfid::sim
