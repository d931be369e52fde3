#pragma once
// Mifare Classic access conditions. Bytes 6 to 8 of a sector trailer hold three bits C1 C2 C3
// for each of four groups (the three data blocks of a small sector, or 5 blocks each of a
// large one, and the trailer), every bit twice: once inverted in byte 6 and the low half of
// byte 7, once plain in the high half of byte 7 and in byte 8:
//   byte 6: ~C2(3..0) ~C1(3..0)   byte 7: C1(3..0) ~C3(3..0)   byte 8: C3(3..0) C2(3..0)
// A code is C1 C2 C3 read as a 3-bit number (C1 the highest bit).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "sim/iso14443a/mifare_classic_commands.h"

namespace rfid::sim {

// Codes of the groups: 0 to 2 for data blocks, 3 for the trailer.
using AccessCodes = std::array<std::uint8_t, 4>;
inline constexpr std::size_t kTrailerGroup = 3;

// The codes in a trailer, or nothing when an inverted copy disagrees: the card then blocks the
// whole sector for good.
std::optional<AccessCodes> decodeAccess(const MifareBlock& trailer);

// Access bytes 6 to 8 for the codes.
std::array<std::uint8_t, 3> encodeAccess(const AccessCodes& codes);

// The group of the block at `offset` in its sector.
std::size_t accessGroup(std::size_t offset, std::size_t blocksInSector);

enum class DataOperation { Read, Write, Increment, DecrementTransferRestore };
enum class TrailerPart { KeyA, AccessBytes, KeyB };  // access bytes with the general-purpose byte

bool dataAllowed(std::uint8_t code, DataOperation operation, KeyType key);
bool trailerReadAllowed(std::uint8_t code, TrailerPart part, KeyType key);
bool trailerWriteAllowed(std::uint8_t code, TrailerPart part, KeyType key);

// Whether key B may be read (codes 000, 010, 001): such a key B is data, not a key, and
// cannot be used to authenticate.
bool keyBReadable(std::uint8_t trailerCode);

}  // namespace rfid::sim
