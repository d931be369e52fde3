#pragma once
// What the NTAG213, 215 and 216 hold past the Ultralight's 16 pages, from their datasheet: the
// user memory runs on to the dynamic lock page, which the configuration pages follow (CFG0:
// MIRROR, RFUI, MIRROR_PAGE, AUTH0; CFG1: ACCESS and three RFUI bytes; PWD; PACK and two RFUI
// bytes), the last five pages of the card.
//
// Dynamic lock bytes 0 and 1 hold one lock bit per group of user pages from page 16 on (2
// pages a bit on the NTAG213, 16 on the 215 and 216; the last group ends with the user
// memory); bit n of byte 2 is a block-locking bit that freezes lock bits 2n and 2n+1. Bits
// past these are RFUI; byte 3 reads BD.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace rfid::sim {

struct NtagLayout {
    std::size_t dynamicLockPage = 0;
    std::size_t pagesPerLockBit = 0;
    std::size_t lockBits = 0;  // in bytes 0 and 1; byte 2 holds (lockBits + 1) / 2

    std::size_t cfg0Page() const { return dynamicLockPage + 1; }
    std::size_t cfg1Page() const { return dynamicLockPage + 2; }
    std::size_t pwdPage() const { return dynamicLockPage + 3; }
    std::size_t packPage() const { return dynamicLockPage + 4; }
    // Which lock bit locks `page`; none for a page outside the groups.
    std::optional<std::size_t> lockBitOf(std::size_t page) const;
};

// The layout of a card of `pageCount` pages (45, 135, 231); none for the Ultralight's 16.
std::optional<NtagLayout> ntagLayout(std::size_t pageCount);

// CFG0 byte 3, CFG1 byte 0 and its bits.
inline constexpr std::size_t kAuth0Byte = 3;
inline constexpr std::size_t kAccessByte = 0;
inline constexpr std::uint8_t kAccessProt = 0x80;    // AUTH0 guards reads as well as writes
inline constexpr std::uint8_t kAccessCfgLck = 0x40;  // CFG0 and CFG1 take no more writes

// Byte 3 of the dynamic lock page, as the card reads it.
inline constexpr std::uint8_t kDynamicLockByte3 = 0xBD;

}  // namespace rfid::sim
