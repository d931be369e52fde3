#pragma once
// The card image as JSON, this program's own form: everything an image knows, unknown bytes
// written as "--" and a unit known in nothing as null, the keys each sector was opened with,
// when the dump was made and with which reader library. README.md describes the fields.

#include <span>
#include <string>
#include <string_view>

#include "cards/common/card_image.h"

namespace rfid::cards {

inline constexpr std::string_view kImageFormatName = "rfid-card-image";
inline constexpr int kImageFormatVersion = 1;

std::string writeJsonImage(const CardImage& image);

// The family field tells the shape. Errors name the line for text that is no JSON, else the
// field ("blocks[5]: ...").
ImageReading readJsonImage(std::string_view content, std::span<const ImageShape> shapes);

}  // namespace rfid::cards
