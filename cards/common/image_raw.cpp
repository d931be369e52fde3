#include "cards/common/image_raw.h"

#include <algorithm>

namespace rfid::cards {

std::string writeRawImage(const CardImage& image) {
    std::string bytes;
    for (const ImageByte& byte : image.bytes) {
        bytes += static_cast<char>(byte.value_or(0));
    }
    return bytes;
}

std::string rawSizes(std::span<const ImageShape> shapes) {
    std::string sizes;
    for (const ImageShape& shape : shapes) {
        sizes += (sizes.empty() ? "" : " or ") +
                 std::to_string(shape.unitBytes * static_cast<std::size_t>(shape.units)) + " (" +
                 shape.label + ")";
    }
    return sizes;
}

ImageReading readRawImage(std::string_view content, std::span<const ImageShape> shapes) {
    for (const ImageShape& shape : shapes) {
        if (content.size() == shape.unitBytes * static_cast<std::size_t>(shape.units)) {
            CardImage image(shape);
            std::transform(content.begin(), content.end(), image.bytes.begin(),
                           [](char c) { return ImageByte(static_cast<std::uint8_t>(c)); });
            forgetZeros(image);
            return settled(std::move(image));
        }
    }
    return {std::nullopt, "holds " + std::to_string(content.size()) + " bytes; a dump is exactly " +
                              rawSizes(shapes)};
}

namespace {

bool allZero(std::span<const ImageByte> bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](const ImageByte& byte) { return byte == std::uint8_t{0}; });
}

}  // namespace

void forgetZeros(CardImage& image) {
    for (std::size_t sector = 0; sector < image.shape.sectors.size(); ++sector) {
        const auto trailer = image.unit(image.trailerOf(static_cast<int>(sector)));
        if (allZero(trailer)) {
            const SectorPlace& place = image.shape.sectors[sector];
            for (int unit = place.first; unit < place.first + place.units; ++unit) {
                std::ranges::fill(image.unit(unit), std::nullopt);
            }
            continue;
        }
        for (const std::size_t start : {image.shape.keyAStart, image.shape.keyBStart}) {
            const auto key = trailer.subspan(start, SectorKey().size());
            if (allZero(key)) {
                std::ranges::fill(key, std::nullopt);
            }
        }
    }
}

}  // namespace rfid::cards
