#include "cards/mifare/manufacturer_block.h"

namespace rfid::mifare {
namespace {

constexpr std::uint8_t kClassicSakBit = 0x08;
constexpr std::uint8_t kUidSizeBits = 0xC0;
constexpr std::uint8_t kDoubleSize = 0x40;

bool holdsSevenByteUid(std::span<const std::uint8_t, 16> block) {
    return (block[7] & kClassicSakBit) != 0 && (block[8] & kUidSizeBits) == kDoubleSize &&
           block[9] == 0x00;
}

}  // namespace

ManufacturerBlock readManufacturerBlock(std::span<const std::uint8_t, 16> block) {
    ManufacturerBlock read;
    if (holdsSevenByteUid(block)) {
        read.uid.assign(block.begin(), block.begin() + 7);
        read.sak = block[7];
        read.atqa = {block[8], block[9]};
        return read;
    }
    read.uid.assign(block.begin(), block.begin() + 4);
    read.bcc = block[4];
    read.sak = block[5];
    read.atqa = {block[6], block[7]};
    return read;
}

}  // namespace rfid::mifare
