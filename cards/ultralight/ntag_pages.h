#pragma once
// The NTAG213, 215 and 216 past the Ultralight's 16 pages: user memory up to the dynamic lock
// page, then the configuration pages CFG0 (mirror, AUTH0) and CFG1 (ACCESS), the password PWD
// and its acknowledge PACK, which the card never reads back (they read as zeros).
//
// Dynamic lock bytes 0 and 1 hold one lock bit per group of user pages from page 16 (10h) on (2
// pages a bit on the NTAG213, 16 on the 215 and 216, the last group ending with the user
// memory); bit n of byte 2 freezes lock bits 2n and 2n+1.

#include <cstdint>
#include <optional>
#include <vector>

namespace rfid::ultralight {

struct NtagPages {
    int dynamicLock = 0;
    int pagesPerLockBit = 0;
    int lockBits = 0;

    int cfg0() const { return dynamicLock + 1; }
    int cfg1() const { return dynamicLock + 2; }
    int pwd() const { return dynamicLock + 3; }
    int pack() const { return dynamicLock + 4; }
    // The pages lock bit `bit` locks, first and last.
    int firstLockedBy(int bit) const;
    int lastLockedBy(int bit) const;
};

// The pages of a card of `pageCount` pages; nothing for the Ultralight (16) or any other size.
std::optional<NtagPages> ntagPages(int pageCount);

// The pages whose dynamic lock bits are set in `lockBytes` (the three bytes of the page).
std::vector<int> dynamicLockedPages(const NtagPages& ntag,
                                    const std::vector<std::uint8_t>& lockBytes);

}  // namespace rfid::ultralight
