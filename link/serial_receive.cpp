#include "link/serial_receive.h"

#include <array>

#include "link/hex_text.h"
#include "link/log_line.h"
#include "link/reply.h"

namespace rfid {
namespace {

struct CardKind {
    std::string_view code;
    std::string_view firstLine;
    std::string_view secondLine;
    std::size_t idDigits;
};

constexpr std::array<CardKind, 5> kCardKinds = {{
    {"01", "检测到S50/S70卡", "卡的ID号码为： ", 8},
    {"02", "检测到Ultralight/desfire卡", "卡的ID号码为： ", 14},
    {"03", "检测到ISO 14443 B卡", "卡的ID号码为： ", 8},
    {"04", "中华人民共和国第二代身份证..", "身份证卡的ID号码为： ", 16},
    {"05", "检测到ISO 15693卡", "卡的ID号码为： ", 16},
}};

constexpr std::size_t kCodeEnd = 4;

}  // namespace

std::optional<CardDetection> detectCard(std::string_view receivedHex) {
    if (receivedHex.size() < kCodeEnd) {
        return std::nullopt;
    }
    const std::string code = chars(receivedHex, 3, 4);
    for (const CardKind& kind : kCardKinds) {
        if (kind.code == code) {
            std::string identifier = charsFrom(receivedHex, 5, kind.idDigits);
            const bool complete = identifier.size() == kind.idDigits;
            return CardDetection{kind.code, kind.firstLine, kind.secondLine, std::move(identifier),
                                 complete};
        }
    }
    return std::nullopt;
}

std::vector<std::string> cardDetectionLines(std::string_view receivedHex) {
    const std::optional<CardDetection> card = detectCard(receivedHex);
    if (!card) {
        return {};
    }
    return {std::string(card->firstLine),
            std::string(card->secondLine) + card->identifier + std::string(kLineEnd)};
}

void checkcard(Session& session) {
    std::vector<std::string> lines = cardDetectionLines(session.ReceivedHex);
    if (lines.empty()) {
        return;
    }
    for (std::string& line : lines) {
        session.addLine(std::move(line));
    }
    session.ReceivedHex.clear();
}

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

void dropUnmatchedMessage(std::string& received) {
    if (received.size() >= kCodeEnd && !detectCard(received)) {
        received.clear();
    }
}

void receiveSerialBytes(Session& session, const std::uint8_t* bytes, std::size_t count) {
    std::string trace = appendSerialBytes(session.ReceivedHex, bytes, count);
    if (session.readingState == ReadingState::UsbDebug) {
        session.addLine(std::move(trace));
    }
    if (session.readingState == ReadingState::CardDetect) {
        checkcard(session);
        dropUnmatchedMessage(session.ReceivedHex);
    }
}

}  // namespace rfid
