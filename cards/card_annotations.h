#pragma once
// The annotations of a card image, by the family its shape names.

#include "cards/common/card_image.h"
#include "cards/common/image_annotations.h"

namespace rfid::cards {

// An image of a family none knows gets plain unit labels and no meanings.
ImageAnnotations annotateImage(const CardImage& image);

}  // namespace rfid::cards
