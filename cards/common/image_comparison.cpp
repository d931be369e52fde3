#include "cards/common/image_comparison.h"

#include <algorithm>

#include "cards/common/ranges.h"
#include "cards/common/unit_label.h"

namespace rfid::cards {
namespace {

// "sector 02", "sectors 02 and 05", "sectors 02, 05 and 07".
std::string sectorList(const std::vector<int>& sectors) {
    std::string text = sectors.size() == 1 ? "sector " : "sectors ";
    for (std::size_t i = 0; i < sectors.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == sectors.size() ? " and " : ", ") + numberText(sectors[i]);
    }
    return text;
}

}  // namespace

bool ImageComparison::same() const {
    return sameShape && units.empty() && sectorsWithKeyDifference.empty() && !uidDiffers;
}

ImageComparison compareImages(const CardImage& left, const CardImage& right) {
    ImageComparison comparison;
    if (left.shape != right.shape) {
        comparison.sameShape = false;
        comparison.shapeNote =
            "the images are of different cards: " + left.shape.label + " and " + right.shape.label;
    }
    const int units = std::min(left.shape.units, right.shape.units);
    const std::size_t unitBytes = std::min(left.shape.unitBytes, right.shape.unitBytes);
    for (int unit = 0; unit < units; ++unit) {
        UnitDifference difference{unit, {}};
        const auto a = left.unit(unit);
        const auto b = right.unit(unit);
        for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
            if (i >= unitBytes || a[i] != b[i]) {
                difference.bytes.push_back(static_cast<int>(i));
            }
        }
        if (!difference.bytes.empty()) {
            comparison.units.push_back(std::move(difference));
        }
    }
    const std::size_t sectors = std::min(left.sectors.size(), right.sectors.size());
    for (std::size_t sector = 0; sector < sectors; ++sector) {
        if (left.sectors[sector].keyA != right.sectors[sector].keyA ||
            left.sectors[sector].keyB != right.sectors[sector].keyB) {
            comparison.sectorsWithKeyDifference.push_back(static_cast<int>(sector));
        }
    }
    // A raw dump keeps no UID: only two UIDs known differ.
    comparison.uidDiffers = !left.uid.empty() && !right.uid.empty() && left.uid != right.uid;
    return comparison;
}

std::string comparisonSummary(const CardImage& left, const ImageComparison& comparison) {
    if (comparison.same()) {
        return "the images are the same";
    }
    std::vector<std::string> parts;
    if (!comparison.sameShape) {
        parts.push_back(comparison.shapeNote);
    }
    if (!comparison.units.empty()) {
        std::vector<int> units;
        std::vector<int> sectors;
        for (const UnitDifference& difference : comparison.units) {
            units.push_back(difference.unit);
            const int sector = left.sectorOf(difference.unit);
            if (sector >= 0 && std::find(sectors.begin(), sectors.end(), sector) == sectors.end()) {
                sectors.push_back(sector);
            }
        }
        const std::size_t count = units.size();
        std::string text = std::to_string(count) + " " + left.shape.unit + (count == 1 ? "" : "s") +
                           (count == 1 ? " differs" : " differ");
        if (!sectors.empty()) {
            text += " in " + sectorList(sectors);
        }
        parts.push_back(text + " (" + unitRanges(left.shape, units) + ")");
    } else if (comparison.sameShape) {
        parts.push_back("every " + left.shape.unit + " is the same");
    }
    if (!comparison.sectorsWithKeyDifference.empty()) {
        parts.push_back("keys differ in " + sectorList(comparison.sectorsWithKeyDifference));
    }
    if (comparison.uidDiffers) {
        parts.push_back("the UIDs differ");
    }
    std::string summary;
    for (const std::string& part : parts) {
        summary += (summary.empty() ? "" : "; ") + part;
    }
    return summary;
}

}  // namespace rfid::cards
