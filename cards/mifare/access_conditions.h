#pragma once
// Mifare access conditions. Bytes 6 to 8 of a sector trailer hold three bits C1 C2 C3 for each
// of four groups (the three data blocks of a 4-block sector, or five blocks each of a 16-block
// sector, then the trailer), every bit twice, once inverted:
//   byte 6: ~C2 ~C1   byte 7: C1 ~C3   byte 8: C3 C2   (a half byte each, bit n for group n)
// A group's code is C1 C2 C3 read as a number from 0 to 7, C1 the highest bit.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rfid::mifare {

using AccessCode = std::uint8_t;
// The codes of data groups 0, 1, 2 and of the trailer.
using AccessCodes = std::array<AccessCode, 4>;
inline constexpr std::size_t kTrailerGroup = 3;

// The codes, or nothing when an inverted copy disagrees: the card then blocks the sector.
std::optional<AccessCodes> accessCodes(std::span<const std::uint8_t, 3> access);

// Why the access bytes are not well formed, one text for each of C1, C2, C3 whose inverted copy
// disagrees, naming the groups; empty when they are well formed.
std::vector<std::string> accessByteFaults(std::span<const std::uint8_t, 3> access);

// "100": the code as its three bits C1 C2 C3.
std::string codeBits(AccessCode code);

// A data group's rights in words: "read key A or B, write key B, increment never,
// decrement/transfer/restore never".
std::string dataBlockRights(AccessCode code);

// The trailer's own rights in words: "key A read never, write key A; access bits read key A,
// write key A; key B read key A, write key A".
std::string trailerRights(AccessCode code);

// Whether the trailer's code lets key B be read (000, 010, 001): such a key B is data, and the
// card refuses it as a key.
bool keyBReadable(AccessCode trailerCode);

}  // namespace rfid::mifare
