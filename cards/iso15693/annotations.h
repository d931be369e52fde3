#pragma once
// What each block of an ISO15693 tag's image means: its lock mark as the tag's security status
// gave it; the tag's system information, AFI and DSFID with their lock states beside the
// blocks, and the NDEF message decoded.

#include "cards/common/card_image.h"
#include "cards/common/image_annotations.h"

namespace rfid::iso15693 {

cards::ImageAnnotations annotateImage(const cards::CardImage& image);

}  // namespace rfid::iso15693
