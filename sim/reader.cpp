#include "sim/reader.h"

#include <algorithm>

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

CardReply ok(Bytes data = {}) {
    return {kStatusOk, std::move(data)};
}

CardReply failed(std::uint8_t code) {
    return {kStatusFailed, {code}};
}

CardReply setSignal(Signal& signal, std::span<const std::uint8_t> data) {
    if (data.size() != 2) {
        return failed(kCodeBadFormat);
    }
    signal = {data[0], data[1]};
    return ok();
}

}  // namespace

Reader::Reader(ReaderSettings settings, std::vector<std::unique_ptr<CardModel>> cards)
    : settings_(settings), cards_(std::move(cards)) {}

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
    const CardReply reply = request->body.empty()
                                ? failed(kCodeBadFormat)
                                : execute(request->body.front(), request->body.subspan(1));
    return replyFrame(replyAddress, reply.status, reply.data);
}

CardReply Reader::execute(std::uint8_t command, std::span<const std::uint8_t> data) {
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
            return offerToCards(command, data);
    }
}

CardReply Reader::offerToCards(std::uint8_t command, std::span<const std::uint8_t> data) {
    for (const std::unique_ptr<CardModel>& card : cards_) {
        if (std::optional<CardReply> reply = card->answer(command, data)) {
            return std::move(*reply);
        }
    }
    return failed(kCodeUnknownCommand);
}

}  // namespace rfid::sim
