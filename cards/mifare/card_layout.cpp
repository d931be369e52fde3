#include "cards/mifare/card_layout.h"

#include <numeric>
#include <vector>

#include "cards/common/ranges.h"

namespace rfid::mifare {
namespace {

constexpr int kSmallSectors = 32;
constexpr int kSmallSectorBlocks = 4;
constexpr int kLargeSectorBlocks = 16;
constexpr int kFirstLargeBlock = kSmallSectors * kSmallSectorBlocks;

}  // namespace

int blockCount(CardSize size) {
    return size == CardSize::S50 ? 64 : 256;
}

int sectorCount(CardSize size) {
    return sectorOf(blockCount(size) - 1) + 1;
}

std::size_t imageBytes(CardSize size) {
    return static_cast<std::size_t>(blockCount(size)) * kBlockBytes;
}

const char* sizeName(CardSize size) {
    return size == CardSize::S50 ? "S50 (1 KB)" : "S70 (4 KB)";
}

int sectorOf(int block) {
    return block < kFirstLargeBlock
               ? block / kSmallSectorBlocks
               : kSmallSectors + (block - kFirstLargeBlock) / kLargeSectorBlocks;
}

int firstBlockOf(int sector) {
    return sector < kSmallSectors
               ? sector * kSmallSectorBlocks
               : kFirstLargeBlock + (sector - kSmallSectors) * kLargeSectorBlocks;
}

int blocksInSector(int sector) {
    return sector < kSmallSectors ? kSmallSectorBlocks : kLargeSectorBlocks;
}

int trailerOf(int sector) {
    return firstBlockOf(sector) + blocksInSector(sector) - 1;
}

std::string missingSectorsText(int first, int last, int block) {
    std::vector<int> sectors(static_cast<std::size_t>(last - first + 1));
    std::iota(sectors.begin(), sectors.end(), first);
    return cards::ranges("sector", sectors) + (first == last ? " is" : " are") +
           " not on this card: block " + cards::numberText(block) + " does not exist";
}

}  // namespace rfid::mifare
