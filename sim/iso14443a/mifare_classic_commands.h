#pragma once
// The commands a Mifare Classic card answers once selected, as the reader's firmware sends
// them: authenticate a sector with key A or B, then read, write, or change a value block and
// transfer the result back into it. The card model decides every answer (keys, access
// conditions, value format); the firmware only turns them into replies.
//
// Memory: sectors of 4 blocks of 16 bytes up to block 127, then sectors of 16 blocks (only a
// 4 KB card reaches them). The last block of each sector is its trailer (key A, access bytes,
// general-purpose byte, key B); block 0 is the manufacturer block.

#include <array>
#include <cstddef>
#include <cstdint>

namespace rfid::sim {

enum class KeyType { A, B };
using MifareKey = std::array<std::uint8_t, 6>;
using MifareBlock = std::array<std::uint8_t, 16>;

enum class ValueOperation { Increment, Decrement };

// How the card took a command. On anything but Done the card answers a NAK or nothing and its
// dialogue with the reader is over.
enum class MifareAnswer {
    Done,
    AuthenticationFailed,  // wrong key, or a blocked sector
    // The access conditions or the read-only block 0 forbid it; after an authentication with
    // a key B that may be read, every access.
    AccessRefused,
    NotAValueBlock,  // a value operation on a block not in the value format
    Overflow,        // the value would leave the signed 32-bit range
};

constexpr std::size_t kSmallSectorBlocks = 4;
constexpr std::size_t kLargeSectorBlocks = 16;
constexpr std::size_t kSmallSectors = 32;  // blocks 0 to 127
constexpr std::size_t kFirstLargeBlock = kSmallSectors * kSmallSectorBlocks;

constexpr std::size_t mifareSectorOf(std::size_t block) {
    return block < kFirstLargeBlock
               ? block / kSmallSectorBlocks
               : kSmallSectors + (block - kFirstLargeBlock) / kLargeSectorBlocks;
}

constexpr std::size_t mifareFirstBlock(std::size_t sector) {
    return sector < kSmallSectors
               ? sector * kSmallSectorBlocks
               : kFirstLargeBlock + (sector - kSmallSectors) * kLargeSectorBlocks;
}

constexpr std::size_t mifareBlocksInSector(std::size_t sector) {
    return sector < kSmallSectors ? kSmallSectorBlocks : kLargeSectorBlocks;
}

constexpr std::size_t mifareTrailerOf(std::size_t sector) {
    return mifareFirstBlock(sector) + mifareBlocksInSector(sector) - 1;
}

constexpr std::size_t mifareSectorCount(std::size_t blocks) {
    return mifareSectorOf(blocks - 1) + 1;
}

class MifareClassicCommands {
public:
    virtual ~MifareClassicCommands() = default;

    // 64 blocks for 1 KB, 256 for 4 KB.
    virtual std::size_t blockCount() const = 0;

    // Authenticates the sector that holds `block`; the later commands reach only that sector.
    virtual MifareAnswer authenticate(std::size_t block, KeyType type, const MifareKey& key) = 0;

    virtual MifareAnswer read(std::size_t block, MifareBlock& data) = 0;
    virtual MifareAnswer write(std::size_t block, const MifareBlock& data) = 0;

    // Adds `operand` to (or takes it from) the value in `block` and transfers the result back
    // into the same block; `result` is the new value.
    virtual MifareAnswer changeValue(std::size_t block, ValueOperation operation,
                                     std::int32_t operand, std::int32_t& result) = 0;
};

}  // namespace rfid::sim
