#include "link/frame.h"

#include <cstdint>

#include "link/hex_text.h"

namespace rfid {

std::size_t commandByteCount(std::string_view command) {
    return keepHexDigits(command).size() / 2;
}

std::string buildFrame(std::string_view command, std::string_view address) {
    const std::string data = keepHexDigits(command);
    const std::size_t n = data.size() / 2;
    std::string body(address);
    body += hexByte(static_cast<std::uint8_t>(n));
    body += data;
    std::uint8_t check = 0;
    for (std::uint8_t byte : hexToBytes(body)) {
        check ^= byte;
    }
    return "AA" + body + hexByte(check) + "BB";
}

}  // namespace rfid
