#include "link/serial_receive.h"

#include "link/hex_text.h"
#include "link/log_line.h"

namespace rfid {
namespace {

std::string traceOf(const std::vector<std::uint8_t>& bytes) {
    std::string ignored;
    return appendSerialBytes(ignored, bytes.data(), bytes.size());
}

}  // namespace

std::string appendSerialBytes(std::string& received, const std::uint8_t* bytes, std::size_t count) {
    std::string trace(3 * count, ' ');
    const std::size_t start = received.size();
    received.resize(start + 2 * count);
    for (std::size_t index = 0; index < count; ++index) {
        const char high = kUpperHexDigits[bytes[index] >> 4];
        const char low = kUpperHexDigits[bytes[index] & 0x0F];
        trace[3 * index + 1] = high;
        trace[3 * index + 2] = low;
        received[start + 2 * index] = high;
        received[start + 2 * index + 1] = low;
    }
    if (received.size() > kSerialTextLimit) {
        // Whole bytes only, so the text stays pairs of digits.
        const std::size_t excess = received.size() - kSerialTextLimit;
        received.erase(0, excess + excess % 2);
    }
    return trace;
}

std::vector<std::string> messageLines(const SerialMessage& message) {
    switch (message.kind) {
        case SerialMessage::Kind::Card: {
            const std::string hex = bytesToHex(message.bytes.data(), message.bytes.size());
            return {std::string(message.card->firstLine),
                    std::string(message.card->secondLine) + hex.substr(4) + std::string(kLineEnd)};
        }
        case SerialMessage::Kind::Cut:
            return {"收到不完整的卡消息：" + traceOf(message.bytes)};
        case SerialMessage::Kind::Data:
            return {"收到的数据：" + traceOf(message.bytes)};
    }
    return {};
}

void SerialReceiver::checkcard(Session& session, const std::vector<SerialMessage>& messages) {
    for (const SerialMessage& message : messages) {
        for (std::string& line : messageLines(message)) {
            session.addLine(std::move(line));
        }
    }
    const std::vector<std::uint8_t>& waiting = reader_.waiting();
    session.ReceivedHex = bytesToHex(waiting.data(), waiting.size());
}

void SerialReceiver::receive(Session& session, const std::uint8_t* bytes, std::size_t count) {
    std::string trace = appendSerialBytes(session.ReceivedHex, bytes, count);
    if (session.readingState == ReadingState::UsbDebug) {
        session.addLine(std::move(trace));
    }
    if (session.readingState == ReadingState::CardDetect) {
        checkcard(session, reader_.read(bytes, count));
    }
}

void SerialReceiver::finish(Session& session) {
    if (session.readingState == ReadingState::CardDetect) {
        checkcard(session, reader_.finish());
    } else {
        reader_.finish();
    }
}

}  // namespace rfid
