#pragma once
// Card image files of any family: the format by the file name's extension (image_file.h), the
// family and size by what the file holds. What the window opens and rfidctl diff reads.

#include <cstddef>
#include <string_view>

#include "cards/common/card_image.h"
#include "cards/common/image_file.h"

namespace rfid::cards {

// The most a file of this format may hold, for the largest card of any family.
std::size_t mostCardImageFileBytes(ImageFormat format);

// The image of whichever family's card the file holds. An ISO15693 tag's image is read from
// JSON alone, the one format that says the tag's block size. A file no family reads is refused
// with each family's reason.
ImageReading readCardImage(ImageFormat format, std::string_view content);

}  // namespace rfid::cards
