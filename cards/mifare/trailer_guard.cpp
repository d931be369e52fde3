#include "cards/mifare/trailer_guard.h"

#include "cards/mifare/card_layout.h"
#include "link/hex_text.h"

namespace rfid::mifare {
namespace {

// Command byte, mode, count, start block and the six key bytes stand before the data.
constexpr std::size_t kDataOffset = 10;
constexpr std::uint8_t kWriteBlocks = 0x21;

}  // namespace

bool isSectorTrailer(int block) {
    if (block < 0) {
        return false;
    }
    return block < 128 ? block % 4 == 3 : (block - 128) % 16 == 15;
}

bool accessBytesWellFormed(std::span<const std::uint8_t, 3> access) {
    // Byte 6: ~C2 | ~C1, byte 7: C1 | ~C3, byte 8: C3 | C2, a nibble each.
    const int inverseC1 = access[0] & 0x0F;
    const int inverseC2 = access[0] >> 4;
    const int inverseC3 = access[1] & 0x0F;
    const int c1 = access[1] >> 4;
    const int c2 = access[2] & 0x0F;
    const int c3 = access[2] >> 4;
    return (c1 ^ inverseC1) == 0x0F && (c2 ^ inverseC2) == 0x0F && (c3 ^ inverseC3) == 0x0F;
}

std::vector<int> trailersLockedByWrite(std::string_view writeCommand) {
    const std::vector<std::uint8_t> bytes = hexToBytes(keepHexDigits(writeCommand));
    std::vector<int> locked;
    if (bytes.size() < kDataOffset || bytes[0] != kWriteBlocks) {
        return locked;
    }
    const int count = bytes[2];
    const int start = bytes[3];
    for (int i = 0; i < count; ++i) {
        const std::size_t offset = kDataOffset + static_cast<std::size_t>(i * kBlockBytes);
        if (offset + kBlockBytes > bytes.size()) {
            break;
        }
        const int block = start + i;
        const std::span<const std::uint8_t, kAccessBytes> access(
            bytes.data() + offset + kAccessBytesStart, kAccessBytes);
        if (isSectorTrailer(block) && !accessBytesWellFormed(access)) {
            locked.push_back(block);
        }
    }
    return locked;
}

}  // namespace rfid::mifare
