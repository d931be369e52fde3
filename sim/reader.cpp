#include "sim/reader.h"

#include <algorithm>
#include <string>

#include "sim/field_json.h"
#include "sim/iso14443a/iso14443a_interface.h"
#include "sim/iso14443b/iso14443b_interface.h"
#include "sim/iso15693/iso15693_interface.h"
#include "sim/wire.h"

namespace rfid::sim {
namespace {

enum Command : std::uint8_t {
    kReadingMode = 0x0F,
    kSetAddress = 0x80,
    kSetBaudRate = 0x81,
    kWriteSerial = 0x82,
    kReadSerial = 0x83,
    kLedR = 0x87,
    kLed = 0x88,
    kBuzzer = 0x89,
};

Reply setSignal(Signal& signal, std::span<const std::uint8_t> data) {
    if (data.size() != 2) {
        return failed(kCodeBadFormat);
    }
    signal = {data[0], data[1]};
    return ok();
}

}  // namespace

Reader::Reader(ReaderSettings settings, std::vector<std::unique_ptr<CardModel>> cards)
    : settings_(settings), cards_(std::move(cards)), present_(cards_.size(), true) {
    admitPresentCards();
}

void Reader::admitPresentCards() {
    airInterfaces_.clear();
    // Each radio standard's firmware adds its interface here.
    airInterfaces_.push_back(std::make_unique<Iso14443AInterface>());
    airInterfaces_.push_back(std::make_unique<Iso14443BInterface>());
    airInterfaces_.push_back(std::make_unique<Iso15693Interface>());
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        if (!present_[i]) {
            continue;
        }
        CardModel& card = *cards_[i];
        // The interface of the card's standard takes it; the others let it pass.
        const bool admitted = std::any_of(airInterfaces_.begin(), airInterfaces_.end(),
                                          [&](const auto& air) { return air->admit(card); });
        if (!admitted) {
            throw FieldError("cards[" + std::to_string(i) + "]: no air interface serves the " +
                             std::string(card.family()) + " card");
        }
    }
}

std::vector<FieldCard> Reader::cards() const {
    std::vector<FieldCard> list;
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        list.push_back({std::string(cards_[i]->family()), cards_[i]->identifier(), present_[i]});
    }
    return list;
}

bool Reader::setPresent(const Bytes& identifier, bool present) {
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        if (present_[i] == present || identifier.empty() || cards_[i]->identifier() != identifier) {
            continue;
        }
        present_[i] = present;
        // Leaving ends whatever the reader had begun with the card, coming back powers it up:
        // either way it is idle after, its memory as it was.
        cards_[i]->enterField();
        // Rebuilt, the interfaces forget a selection: the reader starts the next command with
        // a request, as it does after any card left or came.
        admitPresentCards();
        return true;
    }
    return false;
}

bool Reader::accepts(std::span<const std::uint8_t> frame) const {
    const std::optional<Request> request = parseFrame(frame);
    return request && request->address == settings_.address;
}

std::optional<Bytes> Reader::exchange(std::span<const std::uint8_t> frame) {
    const std::optional<Request> request = parseFrame(frame);
    if (!request || request->address != settings_.address) {
        return std::nullopt;
    }
    // The reply goes out under the address the frame reached, also when the command changes it.
    const std::uint8_t replyAddress = settings_.address;
    const Reply reply = request->body.empty()
                            ? failed(kCodeBadFormat)
                            : execute(request->body.front(), request->body.subspan(1));
    return replyFrame(replyAddress, reply.status, reply.data);
}

Reply Reader::execute(std::uint8_t command, std::span<const std::uint8_t> data) {
    switch (command) {
        case kSetAddress:
            if (data.size() != 1) {
                return failed(kCodeBadFormat);
            }
            settings_.address = data[0];
            return ok();
        case kSetBaudRate:
            if (data.size() != 1) {
                return failed(kCodeBadFormat);
            }
            if (data[0] > kHighestBaudCode) {
                return failed(kCodeOutOfRange);
            }
            settings_.baudCode = data[0];
            return ok();
        case kWriteSerial:
            if (data.size() != settings_.serial.size()) {
                return failed(kCodeBadFormat);
            }
            std::copy(data.begin(), data.end(), settings_.serial.begin());
            return ok();
        case kReadSerial: {
            if (!data.empty()) {
                return failed(kCodeBadFormat);
            }
            Bytes reply{settings_.address};
            reply.insert(reply.end(), settings_.serial.begin(), settings_.serial.end());
            return ok(std::move(reply));
        }
        case kLedR:
            return setSignal(settings_.ledR, data);
        case kLed:
            return setSignal(settings_.led, data);
        case kBuzzer:
            return setSignal(settings_.buzzer, data);
        case kReadingMode:
            if (data.size() != 1 || (data[0] != static_cast<std::uint8_t>(ReadingMode::Active) &&
                                     data[0] != static_cast<std::uint8_t>(ReadingMode::Passive))) {
                return failed(kCodeBadFormat);
            }
            settings_.mode = static_cast<ReadingMode>(data[0]);
            return ok();
        default:
            return passToAirInterface(command, data);
    }
}

Reply Reader::passToAirInterface(std::uint8_t command, std::span<const std::uint8_t> data) {
    for (const std::unique_ptr<AirInterface>& air : airInterfaces_) {
        if (air->owns(command)) {
            return air->execute(command, data);
        }
    }
    return failed(kCodeUnknownCommand);
}

}  // namespace rfid::sim
