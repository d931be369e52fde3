#pragma once
// The Mifare S50 and S70 as card images: 16-byte blocks in their sectors, the keys in each
// sector's trailer.

#include <optional>
#include <vector>

#include "cards/common/card_image.h"
#include "cards/mifare/card_layout.h"

namespace rfid::mifare {

const cards::ImageShape& imageShape(CardSize size);
// Both, the smaller first: the order a file's size or line count is matched in.
const std::vector<cards::ImageShape>& imageShapes();
// The card an image was made of; nothing for another family's image.
std::optional<CardSize> imageSize(const cards::CardImage& image);

}  // namespace rfid::mifare
