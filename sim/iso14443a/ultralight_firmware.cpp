#include "sim/iso14443a/ultralight_firmware.h"

#include <algorithm>

#include "sim/iso14443a/iso14443a_commands.h"

namespace rfid::sim {
namespace {

using namespace iso14443a;

// The write's second byte: the reader names one page, always.
constexpr std::uint8_t kOnePage = 0x01;

std::uint8_t codeFor(UltralightAnswer answer) {
    switch (answer) {
        case UltralightAnswer::NoSuchPage:
            return kCodeNoSuchBlock;
        case UltralightAnswer::Protected:
            // The card answers a NAK where the reader waits for data.
            return kCodeReceiveError;
        default:
            return kCodeLocked;
    }
}

}  // namespace

std::optional<UltralightRequest> parseUltralight(std::uint8_t command,
                                                 std::span<const std::uint8_t> data) {
    if (data.empty() || (data[0] & ~kModeAll) != 0) {
        return std::nullopt;
    }
    UltralightRequest request;
    request.command = command;
    request.all = (data[0] & kModeAll) != 0;
    switch (command) {
        case kUltralightReadSerial:
            return data.size() == 1 ? std::optional(request) : std::nullopt;
        case kUltralightReadPages:
            if (data.size() != 2) {
                return std::nullopt;
            }
            request.page = data[1];
            return request;
        case kUltralightWritePage:
            if (data.size() != 3 + request.data.size() || data[1] != kOnePage) {
                return std::nullopt;
            }
            request.page = data[2];
            std::copy_n(data.begin() + 3, request.data.size(), request.data.begin());
            return request;
        default:
            return std::nullopt;
    }
}

Reply runUltralight(const UltralightRequest& request, UltralightCommands& card, const Bytes& uid) {
    if (request.command == kUltralightReadSerial) {
        return ok(uid);
    }
    if (request.command == kUltralightReadPages) {
        UltralightReadData data{};
        const UltralightAnswer answer = card.read(request.page, data);
        if (answer != UltralightAnswer::Done) {
            return failed(codeFor(answer));
        }
        Bytes reply(data.begin(), data.end());
        reply.insert(reply.end(), uid.begin(), uid.end());
        return ok(std::move(reply));
    }
    const UltralightAnswer answer = card.write(request.page, request.data);
    return answer == UltralightAnswer::Done ? ok(uid) : failed(codeFor(answer));
}

}  // namespace rfid::sim
