#pragma once
// A unit's number as the family's page writes it: pages in decimal, as the Ultralight page's
// page list has them ("04"), blocks in hex, as the S50/S70 and ISO15693 pages take them ("0A").

#include <string>
#include <string_view>
#include <vector>

#include "cards/common/card_image.h"

namespace rfid::cards {

std::string unitLabel(const ImageShape& shape, int unit);
// A page's number as the Ultralight page writes it: at least two decimal digits.
std::string pageLabel(int page);

// The numbers in the shape's notation, runs of neighbours joined, after the unit's noun or its
// plural: "pages 04-06, 12", "block 0A".
std::string unitRanges(const ImageShape& shape, const std::vector<int>& units);

}  // namespace rfid::cards
