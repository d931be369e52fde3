#pragma once
// Two card images compared byte by byte: which units differ and where, whether their keys and
// UIDs differ, and a summary line in words.

#include <string>
#include <vector>

#include "cards/common/card_image.h"

namespace rfid::cards {

struct UnitDifference {
    int unit = 0;
    // Offsets within the unit that differ, ascending; a byte known on one side only differs.
    std::vector<int> bytes;

    bool operator==(const UnitDifference&) const = default;
};

struct ImageComparison {
    bool sameShape = true;
    std::string shapeNote;              // why the shapes differ, when they do
    std::vector<UnitDifference> units;  // the units that differ, ascending
    std::vector<int> sectorsWithKeyDifference;
    bool uidDiffers = false;  // both images know their UID, and they differ

    bool same() const;
};

// Images of different shapes are compared over the units both have.
ImageComparison compareImages(const CardImage& left, const CardImage& right);

// "3 blocks differ in sectors 2 and 5; keys differ in sector 2", or "the images are the same".
std::string comparisonSummary(const CardImage& left, const ImageComparison& comparison);

}  // namespace rfid::cards
