#include "cards/iso15693/annotations.h"

#include "cards/common/unit_label.h"
#include "cards/iso15693/manufacturers.h"
#include "cards/iso15693/ndef_area.h"
#include "link/hex_text.h"

namespace rfid::iso15693 {
namespace {

std::string lockWords(const std::optional<bool>& locked) {
    if (!locked) {
        return "lock state unknown";
    }
    return *locked ? "locked" : "not locked";
}

std::string byteLine(std::string_view name, const std::optional<std::uint8_t>& value,
                     const std::optional<bool>& locked) {
    return std::string(name) + " " + (value ? hexByte(*value) : std::string("--")) + ", " +
           lockWords(locked);
}

}  // namespace

cards::ImageAnnotations annotateImage(const cards::CardImage& image) {
    cards::ImageAnnotations annotations;
    const std::vector<std::optional<bool>>& marks = image.tag.lockedUnits;
    for (int block = 0; block < image.shape.units; ++block) {
        annotations.unitLabels.push_back(cards::unitLabel(image.shape, block));
        const std::optional<bool> locked = static_cast<std::size_t>(block) < marks.size()
                                               ? marks[static_cast<std::size_t>(block)]
                                               : std::nullopt;
        std::string text;
        if (!locked) {
            text = "lock mark unknown (its security status was not read)";
        } else if (*locked) {
            text = "locked: the tag refuses every write to it, for good";
        } else {
            text = "not locked";
        }
        annotations.units.push_back({"block", std::move(text)});
    }
    if (!image.uid.empty()) {
        annotations.cardLines.push_back("UID " + spacedHex(image.uid));
        if (image.uid.size() > 1) {
            annotations.cardLines.push_back("IC manufacturer " + manufacturerText(image.uid[1]));
        }
    }
    annotations.cardLines.push_back(
        "memory: " + std::to_string(image.shape.units) + " blocks of " +
        std::to_string(image.shape.unitBytes) + " bytes, " +
        std::to_string(static_cast<std::size_t>(image.shape.units) * image.shape.unitBytes) +
        " bytes");
    if (image.tag.icReference) {
        annotations.cardLines.push_back("IC reference " + hexByte(*image.tag.icReference));
    }
    annotations.cardLines.push_back(byteLine("AFI", image.tag.afi, image.tag.afiLocked));
    annotations.cardLines.push_back(byteLine("DSFID", image.tag.dsfid, image.tag.dsfidLocked));
    annotations.ndefLines = ndefLines(image);
    return annotations;
}

}  // namespace rfid::iso15693
