#include "sim/iso14443b/command_apdu.h"

namespace rfid::sim {

std::optional<CommandApdu> parseCommandApdu(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4) {
        return std::nullopt;
    }
    CommandApdu apdu{bytes[0], bytes[1], bytes[2], bytes[3], {}, std::nullopt};
    const std::span<const std::uint8_t> body = bytes.subspan(4);
    if (body.empty()) {
        return apdu;
    }
    const auto wanted = [](std::uint8_t le) -> std::size_t { return le == 0 ? 256 : le; };
    if (body.size() == 1) {
        apdu.le = wanted(body[0]);
        return apdu;
    }
    const std::size_t lc = body[0];
    if (lc == 0 || (body.size() != 1 + lc && body.size() != 2 + lc)) {
        return std::nullopt;
    }
    apdu.data.assign(body.begin() + 1, body.begin() + 1 + static_cast<std::ptrdiff_t>(lc));
    if (body.size() == 2 + lc) {
        apdu.le = wanted(body.back());
    }
    return apdu;
}

Bytes apduAnswer(std::uint16_t statusWord, Bytes data) {
    data.push_back(static_cast<std::uint8_t>(statusWord >> 8));
    data.push_back(static_cast<std::uint8_t>(statusWord & 0xFF));
    return data;
}

}  // namespace rfid::sim
