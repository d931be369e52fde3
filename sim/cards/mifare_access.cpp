/*
 * Answers which key may do what in a sector. decodeAccess() turns a trailer's access bytes into
 * one three-bit code per block group, accessGroup() tells which group a block falls in, and the
 * three Allowed functions look the code up in fixed tables. encodeAccess() goes the other way.
 * Nothing here keeps state, so the calls depend only on their arguments.
 */
#include "sim/cards/mifare_access.h"

namespace rfid::sim {
namespace {

enum class Keys : std::uint8_t { Never, A, B, AB };

// The return after the switch covers values outside the enumeration and refuses them.
bool allows(Keys keys, KeyType key) {
    switch (keys) {
        case Keys::Never:
            return false;
        case Keys::A:
            return key == KeyType::A;
        case Keys::B:
            return key == KeyType::B;
        case Keys::AB:
            return true;
    }
    return false;
}

using enum Keys;

// By code: read, write, increment, decrement/transfer/restore.
constexpr std::array<std::array<Keys, 4>, 8> kDataBlocks = {{
    {AB, AB, AB, AB},              // 000 transport configuration
    {AB, Never, Never, AB},        // 001 value block, not rechargeable
    {AB, Never, Never, Never},     // 010 read only
    {B, B, Never, Never},          // 011
    {AB, B, Never, Never},         // 100
    {B, Never, Never, Never},      // 101
    {AB, B, B, AB},                // 110 value block
    {Never, Never, Never, Never},  // 111
}};

// By code: key A, access bytes, key B, each read then write.
constexpr std::array<std::array<Keys, 6>, 8> kTrailer = {{
    {Never, A, A, Never, A, A},               // 000
    {Never, A, A, A, A, A},                   // 001 transport configuration
    {Never, Never, A, Never, A, Never},       // 010
    {Never, B, AB, B, Never, B},              // 011
    {Never, B, AB, Never, Never, B},          // 100
    {Never, Never, AB, B, Never, Never},      // 101
    {Never, Never, AB, Never, Never, Never},  // 110
    {Never, Never, AB, Never, Never, Never},  // 111
}};

std::uint8_t bit(std::uint8_t byte, std::size_t position) {
    return static_cast<std::uint8_t>((byte >> position) & 1);
}

}  // namespace

// Bit g of the C1, C2 and C3 nibbles belongs to group g. FF 07 80 gives C1 = 0, C2 = 0 and C3 = 8,
// so groups 0 to 2 have code 000 and the trailer group has 001.
std::optional<AccessCodes> decodeAccess(const MifareBlock& trailer) {
    const std::uint8_t b6 = trailer[6];
    const std::uint8_t b7 = trailer[7];
    const std::uint8_t b8 = trailer[8];
    const auto high = [](std::uint8_t byte) { return byte >> 4; };
    const auto low = [](std::uint8_t byte) { return byte & 0x0F; };
    // Each plain half must be the inverse of its copy: C1, C3, C2.
    if (high(b7) != (low(b6) ^ 0x0F) || high(b8) != (low(b7) ^ 0x0F) ||
        low(b8) != (high(b6) ^ 0x0F)) {
        // A single wrong bit voids all four codes, not just the one of its group.
        return std::nullopt;
    }
    AccessCodes codes{};
    for (std::size_t group = 0; group < codes.size(); ++group) {
        const std::uint8_t c1 = bit(b7, 4 + group);
        const std::uint8_t c2 = bit(b8, group);
        const std::uint8_t c3 = bit(b8, 4 + group);
        codes[group] = static_cast<std::uint8_t>(c1 << 2 | c2 << 1 | c3);
    }
    return codes;
}

// Writes each nibble once plain and once inverted, as decodeAccess() expects. Codes 0, 0, 0, 1
// give C3 = 8 and the bytes FF 07 80.
std::array<std::uint8_t, 3> encodeAccess(const AccessCodes& codes) {
    std::uint8_t c1 = 0;
    std::uint8_t c2 = 0;
    std::uint8_t c3 = 0;
    for (std::size_t group = 0; group < codes.size(); ++group) {
        c1 |= static_cast<std::uint8_t>(bit(codes[group], 2) << group);
        c2 |= static_cast<std::uint8_t>(bit(codes[group], 1) << group);
        c3 |= static_cast<std::uint8_t>(bit(codes[group], 0) << group);
    }
    const auto inverted = [](std::uint8_t nibble) {
        // The operator ~ works on a full int, so the mask is needed to keep the upper bits out of
        // the neighbouring nibble.
        return static_cast<std::uint8_t>(~nibble & 0x0F);
    };
    return {static_cast<std::uint8_t>(inverted(c2) << 4 | inverted(c1)),
            static_cast<std::uint8_t>(c1 << 4 | inverted(c3)),
            static_cast<std::uint8_t>(c3 << 4 | c2)};
}

// `offset` counts from the sector's first block. In a sector of 16, offset 7 falls in group 1,
// offset 14 in group 2 and offset 15 is the trailer.
std::size_t accessGroup(std::size_t offset, std::size_t blocksInSector) {
    if (offset + 1 == blocksInSector) {
        return kTrailerGroup;
    }
    // A large sector's 15 data blocks share the three groups five by five.
    return blocksInSector == kSmallSectorBlocks ? offset : offset / 5;
}

// The mask keeps the row within the table's eight. DataOperation's values must follow the column
// order: code 100 with the write column gives B, so key A is refused.
bool dataAllowed(std::uint8_t code, DataOperation operation, KeyType key) {
    return allows(kDataBlocks[code & 7][static_cast<std::size_t>(operation)], key);
}

// Each part takes two neighbouring columns, read first, so TrailerPart must run key A, access
// bytes, key B.
bool trailerReadAllowed(std::uint8_t code, TrailerPart part, KeyType key) {
    return allows(kTrailer[code & 7][2 * static_cast<std::size_t>(part)], key);
}

bool trailerWriteAllowed(std::uint8_t code, TrailerPart part, KeyType key) {
    return allows(kTrailer[code & 7][2 * static_cast<std::size_t>(part) + 1], key);
}

// Asking for key A is enough, since no row lets key B read itself. True for codes 000, 001 and
// 010.
bool keyBReadable(std::uint8_t trailerCode) {
    return trailerReadAllowed(trailerCode, TrailerPart::KeyB, KeyType::A);
}

}  // namespace rfid::sim
