#include "cli/image_file_reading.h"

#include <iostream>

#include "cards/common/image_file.h"
#include "cli/small_file.h"

namespace rfid::cli {

std::optional<cards::CardImage> readImageFile(const std::string& path,
                                              std::span<const cards::ImageShape> shapes) {
    const cards::ImageFormat format = cards::imageFormatOf(path);
    const SmallFile file = readSmallFile(path, cards::mostImageFileBytes(format, shapes));
    if (!file.content) {
        std::cerr << "rfidctl: " << file.error << '\n';
        return std::nullopt;
    }
    cards::ImageReading reading = cards::readImage(format, *file.content, shapes);
    if (!reading.image) {
        std::cerr << "rfidctl: " << path << " (" << cards::formatName(format) << ") "
                  << reading.error << "; nothing was written\n";
    }
    return std::move(reading.image);
}

}  // namespace rfid::cli
