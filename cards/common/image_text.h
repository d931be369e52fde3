#pragma once
// The sector text dump: each sector under a "+Sector: N" line (N in decimal), then one unit of
// hex a line, "--" for a byte not known. Sectors left out were not read. Only families with
// sectors have this form.

#include <span>
#include <string>
#include <string_view>

#include "cards/common/card_image.h"

namespace rfid::cards {

std::string writeTextImage(const CardImage& image);

// The highest sector tells the shape: the smallest that has it.
ImageReading readTextImage(std::string_view content, std::span<const ImageShape> shapes);

}  // namespace rfid::cards
