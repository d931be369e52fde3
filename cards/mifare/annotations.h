#pragma once
// What each block of a Mifare image means: the manufacturer block, each trailer's keys and
// access conditions in words, value blocks as signed numbers with their address byte, and each
// data block's rights under its trailer; the keys found, sector by sector.

#include "cards/common/card_image.h"
#include "cards/common/image_annotations.h"

namespace rfid::mifare {

cards::ImageAnnotations annotateImage(const cards::CardImage& image);

}  // namespace rfid::mifare
