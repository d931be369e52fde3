#include "cards/mifare/annotations.h"

#include <algorithm>
#include <array>

#include "cards/common/image_lines.h"
#include "cards/common/ranges.h"
#include "cards/common/unit_label.h"
#include "cards/mifare/access_conditions.h"
#include "cards/mifare/block_description.h"
#include "cards/mifare/card_layout.h"
#include "cards/mifare/key_file.h"
#include "cards/mifare/value_block.h"
#include "link/hex_text.h"

namespace rfid::mifare {
namespace {

using Block = std::array<std::uint8_t, kBlockBytes>;

// The five data blocks of a 16-block sector share one access group.
constexpr int kBlocksAGroupInLargeSectors = 5;

std::optional<Block> knownBlock(const cards::CardImage& image, int block) {
    if (!image.known(block)) {
        return std::nullopt;
    }
    Block bytes{};
    const std::vector<std::uint8_t> read = image.unitBytes(block);
    std::copy(read.begin(), read.end(), bytes.begin());
    return bytes;
}

// The sector's access codes, when its trailer's access bytes are known and well formed.
std::optional<AccessCodes> sectorCodes(const cards::CardImage& image, int sector) {
    const auto trailer = image.unit(image.trailerOf(sector));
    std::array<std::uint8_t, kAccessBytes> access{};
    for (std::size_t i = 0; i < kAccessBytes; ++i) {
        if (!trailer[kAccessBytesStart + i]) {
            return std::nullopt;
        }
        access[i] = *trailer[kAccessBytesStart + i];
    }
    return accessCodes(access);
}

std::string joined(const std::vector<std::string>& parts, std::string_view between) {
    std::string text;
    for (const std::string& part : parts) {
        text += (text.empty() ? "" : std::string(between)) + part;
    }
    return text;
}

std::string keyWords(const cards::CardImage& image, int trailer, std::size_t start) {
    return cards::unitLine(image.unit(trailer).subspan(start, MifareKey().size()), true);
}

cards::UnitAnnotation trailerAnnotation(const cards::CardImage& image, int sector) {
    const int trailer = image.trailerOf(sector);
    const auto bytes = image.unit(trailer);
    std::string text = "key A " + keyWords(image, trailer, kKeyAStart) + ", key B " +
                       keyWords(image, trailer, kKeyBStart) + "; ";
    std::array<std::uint8_t, kAccessBytes> access{};
    bool known = true;
    for (std::size_t i = 0; i < kAccessBytes; ++i) {
        known = known && bytes[kAccessBytesStart + i].has_value();
        access[i] = bytes[kAccessBytesStart + i].value_or(0);
    }
    if (!known) {
        return {"trailer",
                text + "access bytes " +
                    cards::unitLine(bytes.subspan(kAccessBytesStart, kAccessBytes), true) +
                    ": unknown, so are the sector's rights"};
    }
    const cards::SectorPlace place = image.shape.sectors[static_cast<std::size_t>(sector)];
    return {"trailer", text + joined(accessWords(access, bytes[kGeneralPurposeByte],
                                                 SectorPlace{place.first, place.units}),
                                     "; ")};
}

cards::UnitAnnotation dataAnnotation(const cards::CardImage& image, int block) {
    const int sector = image.sectorOf(block);
    const int offset = block - image.shape.sectors[static_cast<std::size_t>(sector)].first;
    const bool large = image.shape.sectors[static_cast<std::size_t>(sector)].units > 4;
    const int group = large ? offset / kBlocksAGroupInLargeSectors : offset;
    const std::optional<AccessCodes> codes = sectorCodes(image, sector);
    const std::string rights =
        codes ? dataBlockRights((*codes)[static_cast<std::size_t>(group)])
              : "rights unknown (the trailer's access bytes are not known or not well formed)";
    const std::optional<Block> bytes = knownBlock(image, block);
    if (!bytes) {
        const auto unit = image.unit(block);
        const bool none = std::none_of(unit.begin(), unit.end(),
                                       [](const auto& byte) { return byte.has_value(); });
        return {"data", std::string(none ? "not read" : "partly unknown") + "; " + rights};
    }
    const ValueBlockReading value = readValueBlock(*bytes);
    if (value.block) {
        return {"value", valueBlockWords(*value.block) + "; " + rights};
    }
    return {"data", rights};
}

}  // namespace

cards::ImageAnnotations annotateImage(const cards::CardImage& image) {
    cards::ImageAnnotations annotations;
    for (int block = 0; block < image.shape.units; ++block) {
        annotations.unitLabels.push_back(cards::unitLabel(image.shape, block));
        const int sector = image.sectorOf(block);
        if (block == image.trailerOf(sector)) {
            annotations.units.push_back(trailerAnnotation(image, sector));
        } else if (block == 0) {
            const std::optional<Block> bytes = knownBlock(image, 0);
            annotations.units.push_back(
                {"manufacturer",
                 bytes ? manufacturerBlockWords(*bytes)
                       : "manufacturer block: " + cards::unitLine(image.unit(0), true)});
        } else {
            annotations.units.push_back(dataAnnotation(image, block));
        }
    }
    if (!image.uid.empty()) {
        annotations.cardLines.push_back("UID " + spacedHex(image.uid));
    }
    annotations.cardLines.push_back(image.shape.label);
    std::vector<int> unread;
    for (std::size_t sector = 0; sector < image.sectors.size(); ++sector) {
        const cards::SectorFacts& facts = image.sectors[sector];
        if (!facts.read && !facts.keyA && !facts.keyB) {
            unread.push_back(static_cast<int>(sector));
            continue;
        }
        const auto key = [](const std::optional<cards::SectorKey>& found) {
            return found ? keyText(*found) : std::string("not found");
        };
        annotations.cardLines.push_back("sector " + cards::numberText(static_cast<int>(sector)) +
                                        ": key A " + key(facts.keyA) + ", key B " +
                                        key(facts.keyB));
    }
    if (!unread.empty()) {
        annotations.cardLines.push_back("no key found: " + cards::ranges("sector", unread));
    }
    return annotations;
}

}  // namespace rfid::mifare
