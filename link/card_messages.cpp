#include "link/card_messages.h"

#include <array>

#include "link/serial_blocks.h"

namespace rfid {
namespace {

constexpr std::array<CardKind, 5> kCardKinds = {{
    {0x01, "01", "检测到S50/S70卡", "卡的ID号码为： ", 8},
    {0x02, "02", "检测到Ultralight/desfire卡", "卡的ID号码为： ", 14},
    {0x03, "03", "检测到ISO 14443 B卡", "卡的ID号码为： ", 8},
    {0x04, "04", "中华人民共和国第二代身份证..", "身份证卡的ID号码为： ", 16},
    {0x05, "05", "检测到ISO 15693卡", "卡的ID号码为： ", 16},
}};

// First byte and type code.
constexpr std::size_t kHeadBytes = 2;

struct Reading {
    bool messages = false;  // the bytes are messages back to back, the last one perhaps cut
    std::vector<SerialMessage> cards;
    std::size_t cutAt = 0;  // where a message cut by the end starts; the size when none is

    bool exact(std::size_t size) const { return messages && cutAt == size; }
};

Reading readMessages(const std::vector<std::uint8_t>& bytes) {
    Reading reading;
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < kHeadBytes) {
            reading.messages = true;
            reading.cutAt = at;
            return reading;
        }
        const CardKind* kind = cardKind(bytes[at + 1]);
        if (kind == nullptr) {
            return {};
        }
        const std::size_t length = kHeadBytes + kind->idDigits / 2;
        if (bytes.size() - at < length) {
            reading.messages = true;
            reading.cutAt = at;
            return reading;
        }
        reading.cards.push_back({SerialMessage::Kind::Card,
                                 kind,
                                 {bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                  bytes.begin() + static_cast<std::ptrdiff_t>(at + length)}});
        at += length;
    }
    reading.messages = true;
    reading.cutAt = at;
    return reading;
}

SerialMessage cutMessage(std::vector<std::uint8_t> bytes) {
    const CardKind* kind = bytes.size() >= kHeadBytes ? cardKind(bytes[1]) : nullptr;
    return {SerialMessage::Kind::Cut, kind, std::move(bytes)};
}

}  // namespace

const CardKind* cardKind(std::uint8_t code) {
    for (const CardKind& kind : kCardKinds) {
        if (kind.code == code) {
            return &kind;
        }
    }
    return nullptr;
}

std::vector<SerialMessage> CardMessageReader::read(const std::uint8_t* bytes, std::size_t count) {
    const std::vector<std::uint8_t> block(bytes, bytes + count);
    std::vector<SerialMessage> out;
    Reading reading = readMessages(block);
    std::vector<std::uint8_t> source = block;
    if (!waiting_.empty()) {
        std::vector<std::uint8_t> joined = waiting_;
        joined.insert(joined.end(), block.begin(), block.end());
        Reading joinedReading = readMessages(joined);
        // Both readings can hold: the block on its own, after a short burst of noise that ended
        // like the start of a message, or the block as the rest of a message cut in two. A
        // message is cut by a pause of the line only when something went wrong, so the block is
        // read on its own then; a block ends at its size limit in the middle of a stream, so
        // what it left is the start of a message then.
        const bool joinedFirst = waitingFromFullBlock_ ? joinedReading.messages
                                                       : joinedReading.exact(joined.size()) &&
                                                             !reading.exact(block.size());
        const bool useJoined = joinedFirst || (joinedReading.messages && !reading.messages);
        if (useJoined) {
            reading = std::move(joinedReading);
            source = std::move(joined);
        } else {
            out.push_back(cutMessage(std::move(waiting_)));
        }
        waiting_.clear();
    }
    if (!reading.messages) {
        out.push_back({SerialMessage::Kind::Data, nullptr, block});
        return out;
    }
    for (SerialMessage& card : reading.cards) {
        out.push_back(std::move(card));
    }
    waiting_.assign(source.begin() + static_cast<std::ptrdiff_t>(reading.cutAt), source.end());
    waitingFromFullBlock_ = count == kSerialBlockLimit;
    return out;
}

std::vector<SerialMessage> CardMessageReader::finish() {
    std::vector<SerialMessage> out;
    if (!waiting_.empty()) {
        out.push_back(cutMessage(std::move(waiting_)));
        waiting_.clear();
    }
    return out;
}

}  // namespace rfid
