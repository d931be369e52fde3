// A card dump file as rfidctl mifare restore reads it, and the words a dump prints beside each of
// its blocks: only 1024 or 4096 bytes make a card, and every block of it can be described.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "cards/mifare/access_conditions.h"
#include "cards/mifare/block_description.h"
#include "cards/mifare/card_image.h"
#include "cards/mifare/trailer_guard.h"
#include "cards/mifare/value_block.h"
#include "fuzz/fuzz_check.h"

namespace {

using namespace rfid::mifare;

void describeBlocks(const CardImage& image) {
    for (int sector = 0; sector < sectorCount(image.size()); ++sector) {
        const int first = firstBlockOf(sector);
        const int trailer = trailerOf(sector);
        const BlockBytes bytes = image.block(trailer);
        const std::span<const std::uint8_t, 3> access = bytes.subspan<6, 3>();
        const bool wellFormed = accessBytesWellFormed(access);
        FUZZ_CHECK(accessCodes(access).has_value() == wellFormed);
        FUZZ_CHECK(accessByteFaults(access).empty() == wellFormed);
        const std::vector<std::string> words =
            trailerWords(bytes, SectorPlace{first, blocksInSector(sector)});
        // A first line, then the faults (one to three) or the rights: one to three runs of data
        // groups and the trailer.
        FUZZ_CHECK(words.size() >= 2 && words.size() <= 5);
        for (int block = first; block < trailer; ++block) {
            const BlockBytes data = image.block(block);
            const ValueBlockReading value = readValueBlock(data);
            FUZZ_CHECK(value.block.has_value() == value.fault.empty());
            FUZZ_CHECK(dataBlockWords(data).empty() == !value.block);
        }
    }
    FUZZ_CHECK(!manufacturerBlockWords(image.block(0)).empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ImageReading reading = readCardImage(std::span(data, size));
    FUZZ_CHECK(reading.image.has_value() == (size == 1024 || size == 4096));
    FUZZ_CHECK(reading.image.has_value() == reading.error.empty());
    if (reading.image) {
        FUZZ_CHECK(reading.image->bytes().size() == size);
        describeBlocks(*reading.image);
    }
    // Any input also stands for one typed block, as decode takes it.
    if (size >= 16) {
        const BlockBytes block(data, 16);
        FUZZ_CHECK(!trailerWords(block, std::nullopt).empty());
        FUZZ_CHECK(readValueBlock(block).block.has_value() || !readValueBlock(block).fault.empty());
    }
    return 0;
}
