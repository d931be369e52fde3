#include "link/hex_text.h"

namespace rfid {
namespace {

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::uint8_t digitValue(char c) {
    if (c <= '9') {
        return static_cast<std::uint8_t>(c - '0');
    }
    if (c >= 'a') {
        return static_cast<std::uint8_t>(c - 'a' + 10);
    }
    return static_cast<std::uint8_t>(c - 'A' + 10);
}

}  // namespace

std::string keepHexDigits(std::string_view text) {
    std::string digits;
    digits.reserve(text.size());
    for (char c : text) {
        if (isHexDigit(c)) {
            digits.push_back(c);
        }
    }
    return digits;
}

std::string checkdata(std::string_view text) {
    std::string digits = keepHexDigits(text);
    if (digits.size() % 2 != 0) {
        digits.pop_back();
    }
    return digits;
}

std::string cdate(std::string_view compact) {
    std::string out;
    out.reserve(compact.size() / 2 * 3);
    for (std::size_t end = compact.size(); end >= 2; end -= 2) {
        out.append(compact.substr(end - 2, 2));
        out.push_back(' ');
    }
    return out;
}

std::vector<std::uint8_t> hexToBytes(std::string_view text) {
    const std::string digits = checkdata(text);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(digits.size() / 2);
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        bytes.push_back(
            static_cast<std::uint8_t>(digitValue(digits[i]) << 4 | digitValue(digits[i + 1])));
    }
    return bytes;
}

std::string hexByte(std::uint8_t value) {
    return {kUpperHexDigits[value >> 4], kUpperHexDigits[value & 0x0F]};
}

std::string bytesToHex(const std::uint8_t* bytes, std::size_t count) {
    std::string out(count * 2, '\0');
    for (std::size_t i = 0; i < count; ++i) {
        out[2 * i] = kUpperHexDigits[bytes[i] >> 4];
        out[2 * i + 1] = kUpperHexDigits[bytes[i] & 0x0F];
    }
    return out;
}

std::string spacedHex(std::span<const std::uint8_t> bytes) {
    std::string text;
    for (const std::uint8_t byte : bytes) {
        text += text.empty() ? "" : " ";
        text += hexByte(byte);
    }
    return text;
}

}  // namespace rfid
