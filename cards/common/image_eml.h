#pragma once
// The emulator dump (.eml): one unit of hex a line, in unit order. Other tools read it as hex
// only, so unknown bytes are written as zeros and read as the raw dump reads them (a trailer of
// zeros: the sector was not read; a key of zeros: not found); "--" for an unknown byte is read
// too.

#include <span>
#include <string>
#include <string_view>

#include "cards/common/card_image.h"

namespace rfid::cards {

std::string writeEmlImage(const CardImage& image);

// The line count and length tell the shape; blank lines are skipped.
ImageReading readEmlImage(std::string_view content, std::span<const ImageShape> shapes);

}  // namespace rfid::cards
