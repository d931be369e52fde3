#pragma once
// Ultralight cards as card images: pages of 4 bytes, no sectors. The Ultralight has 16 pages;
// the larger cards of the kind (NTAG213, 215, 216) 45, 135 and 231.

#include <optional>
#include <vector>

#include "cards/common/card_image.h"

namespace rfid::ultralight {

inline constexpr std::size_t kPageBytes = 4;

// The smallest first: the order a file's size or line count is matched in.
const std::vector<cards::ImageShape>& imageShapes();
// The shape of a card of `pages` pages; nothing for a size no card of the kind has.
std::optional<cards::ImageShape> imageShapeOf(int pages);

}  // namespace rfid::ultralight
