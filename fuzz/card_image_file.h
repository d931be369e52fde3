#pragma once
// What every card image file's fuzz target checks: any bytes are read into an image of a Mifare
// shape or refused with a short error; an image read, written and read again stays what it was;
// and the words a dump prints beside each of its blocks can be given for every block of it.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cards/common/image_file.h"
#include "cards/mifare/access_conditions.h"
#include "cards/mifare/block_description.h"
#include "cards/mifare/image_shapes.h"
#include "cards/mifare/trailer_guard.h"
#include "cards/mifare/value_block.h"
#include "fuzz/fuzz_check.h"

namespace rfid::fuzz {

inline void describeBlocks(const cards::CardImage& image) {
    using namespace mifare;
    for (std::size_t sector = 0; sector < image.shape.sectors.size(); ++sector) {
        const int first = image.shape.sectors[sector].first;
        const int trailer = image.trailerOf(static_cast<int>(sector));
        const std::vector<std::uint8_t> trailerBytes = image.unitBytes(trailer);
        const BlockBytes bytes(trailerBytes.data(), 16);
        const std::span<const std::uint8_t, 3> access = bytes.subspan<6, 3>();
        const bool wellFormed = accessBytesWellFormed(access);
        FUZZ_CHECK(accessCodes(access).has_value() == wellFormed);
        FUZZ_CHECK(accessByteFaults(access).empty() == wellFormed);
        const std::vector<std::string> words =
            trailerWords(bytes, SectorPlace{first, image.shape.sectors[sector].units});
        // A first line, then the faults (one to three) or the rights: one to three runs of data
        // groups and the trailer.
        FUZZ_CHECK(words.size() >= 2 && words.size() <= 5);
        for (int block = first; block < trailer; ++block) {
            const std::vector<std::uint8_t> blockBytes = image.unitBytes(block);
            const BlockBytes data(blockBytes.data(), 16);
            const ValueBlockReading value = readValueBlock(data);
            FUZZ_CHECK(value.block.has_value() == value.fault.empty());
            FUZZ_CHECK(dataBlockWords(data).empty() == !value.block);
        }
    }
    const std::vector<std::uint8_t> block0 = image.unitBytes(0);
    FUZZ_CHECK(!manufacturerBlockWords(BlockBytes(block0.data(), 16)).empty());
}

inline void checkImageFile(cards::ImageFormat format, const std::uint8_t* data, std::size_t size) {
    const auto& shapes = mifare::imageShapes();
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    const cards::ImageReading reading = cards::readImage(format, content, shapes);
    FUZZ_CHECK(reading.image.has_value() == reading.error.empty());
    if (!reading.image) {
        // Bounded, whatever the file: the error quotes nothing of it.
        FUZZ_CHECK(reading.error.size() < 160);
        return;
    }
    const cards::CardImage& image = *reading.image;
    FUZZ_CHECK(mifare::imageSize(image).has_value());
    FUZZ_CHECK(image.bytes.size() ==
               image.shape.unitBytes * static_cast<std::size_t>(image.shape.units));
    FUZZ_CHECK(image.sectors.size() == image.shape.sectors.size());
    const std::string written = cards::writeImage(format, image);
    const cards::ImageReading again = cards::readImage(format, written, shapes);
    FUZZ_CHECK(again.image.has_value());
    if (format == cards::ImageFormat::Eml) {
        // An eml file writes unknown bytes as zeros, and a sector whose trailer reads as zeros
        // was not read: known blocks under an unknown trailer (a foreign file's "--") are lost
        // on the first reading back. A file this program wrote reads back as it was written.
        const std::string rewritten = cards::writeImage(format, *again.image);
        const cards::ImageReading third = cards::readImage(format, rewritten, shapes);
        FUZZ_CHECK(third.image.has_value());
        FUZZ_CHECK(cards::writeImage(format, *third.image) == rewritten);
    } else {
        FUZZ_CHECK(*again.image == image);
    }
    describeBlocks(image);
}

}  // namespace rfid::fuzz
