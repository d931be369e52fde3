#pragma once
// Hex text: bytes written as two hex digits each, most significant digit first.
// Operators type it with any separators; only 0-9, a-f and A-F count and their case is kept.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rfid {

// The hex digits of `text` in order, everything else dropped, case unchanged.
std::string keepHexDigits(std::string_view text);

// Compact form with a final unpaired digit dropped.
std::string checkdata(std::string_view text);

// Bytes in reverse order as spaced text ("44 33 22 11 "); pairs are cut from the end, so an
// odd leading digit is dropped.
std::string cdate(std::string_view compact);

// Pairs cut from the start of the digits; a final unpaired digit is ignored.
std::vector<std::uint8_t> hexToBytes(std::string_view text);

// Two upper-case digits.
std::string hexByte(std::uint8_t value);
inline constexpr char kUpperHexDigits[] = "0123456789ABCDEF";

// Compact upper-case text of `bytes`.
std::string bytesToHex(const std::uint8_t* bytes, std::size_t count);
inline std::string bytesToHex(const std::vector<std::uint8_t>& bytes) {
    return bytesToHex(bytes.data(), bytes.size());
}

// "FF 07 80": upper-case bytes separated by blanks, as summaries and dumps show them.
std::string spacedHex(std::span<const std::uint8_t> bytes);

}  // namespace rfid
