#pragma once
// The card image files, each format chosen by the file name's extension (case ignored):
//   .json                 this program's image (image_json.h), also for any other extension
//   .bin, .mfd, .dump     the raw dump (image_raw.h)
//   .eml                  one unit of hex a line (image_eml.h)
//   .txt, .mct            the sector text dump with "+Sector: N" lines (image_text.h)
// The content is checked by the chosen format's reader: a file of another format is refused.

#include <span>
#include <string>
#include <string_view>

#include "cards/common/card_image.h"
#include "cards/common/image_json.h"

namespace rfid::cards {

enum class ImageFormat { Json, Raw, Eml, Text };

ImageFormat imageFormatOf(std::string_view path);

// "JSON image", "raw dump", ...: as messages name the format.
std::string_view formatName(ImageFormat format);

// Whether the format can say a byte is unknown; the others hold zeros for it.
bool keepsUnknownBytes(ImageFormat format);

// The most a file of this format may hold: a raw dump is no larger than the largest shape; the
// text formats have room for every shape with blanks and comments' worth of slack.
std::size_t mostImageFileBytes(ImageFormat format, std::span<const ImageShape> shapes);

// The file's bytes.
std::string writeImage(ImageFormat format, const CardImage& image);

// `content` is at most mostImageFileBytes(format) + 1 bytes (one more tells "too big").
// `maker` makes the shape of a JSON image whose family none of `shapes` has (image_json.h).
ImageReading readImage(ImageFormat format, std::string_view content,
                       std::span<const ImageShape> shapes, const ShapeMaker& maker = {});

}  // namespace rfid::cards
