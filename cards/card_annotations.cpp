#include "cards/card_annotations.h"

namespace rfid::cards {

ImageAnnotations annotateImage(const CardImage& image) {
    ImageAnnotations annotations;
    annotations.unitLabels.resize(static_cast<std::size_t>(image.shape.units));
    annotations.units.resize(static_cast<std::size_t>(image.shape.units));
    return annotations;
}

}  // namespace rfid::cards
