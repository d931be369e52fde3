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

}  // namespace

std::vector<std::string> cardDetectionLines(std::string_view receivedHex) {
    if (receivedHex.size() < 4) {
        return {};
    }
    const std::string code = chars(receivedHex, 3, 4);
    for (const CardKind& kind : kCardKinds) {
        if (kind.code == code) {
            return {std::string(kind.firstLine), std::string(kind.secondLine) +
                                                     charsFrom(receivedHex, 5, kind.idDigits) +
                                                     std::string(kLineEnd)};
        }
    }
    return {};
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

void receiveSerialBytes(Session& session, const std::uint8_t* bytes, std::size_t count) {
    std::string trace;
    for (std::size_t index = 0; index < count; ++index) {
        const std::string digits = hexByte(bytes[index]);
        trace += ' ' + digits;
        session.ReceivedHex += digits;
    }
    if (session.readingState == ReadingState::UsbDebug) {
        session.addLine(trace);
    }
    if (session.readingState == ReadingState::CardDetect) {
        checkcard(session);
    }
}

}  // namespace rfid
