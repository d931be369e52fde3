#pragma once
// The card image as JSON, this program's own form: everything an image knows, unknown bytes
// written as "--" and a unit known in nothing as null, the keys each sector was opened with,
// when the dump was made and with which reader library. README.md describes the fields.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cards/common/card_image.h"

namespace rfid::cards {

inline constexpr std::string_view kImageFormatName = "rfid-card-image";
inline constexpr int kImageFormatVersion = 1;

std::string writeJsonImage(const CardImage& image);

// A family whose tags differ in size (ISO15693) makes the shape of the one a file holds, from
// its unit count and the bytes of its first known unit; nothing for another family or a size no
// tag of it has.
using ShapeMaker = std::function<std::optional<ImageShape>(std::string_view family, int units,
                                                           std::size_t unitBytes)>;

// The family field tells the shape. Errors name the line for text that is no JSON, else the
// field ("blocks[5]: ...").
ImageReading readJsonImage(std::string_view content, std::span<const ImageShape> shapes,
                           const ShapeMaker& maker = {});

}  // namespace rfid::cards
