#include "cards/common/image_comparison.h"

namespace rfid::cards {

bool ImageComparison::same() const {
    return sameShape && units.empty() && sectorsWithKeyDifference.empty() && !uidDiffers;
}

ImageComparison compareImages(const CardImage&, const CardImage&) {
    return {};
}

std::string comparisonSummary(const CardImage&, const ImageComparison&) {
    return {};
}

}  // namespace rfid::cards
