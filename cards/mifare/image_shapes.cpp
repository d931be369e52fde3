#include "cards/mifare/image_shapes.h"

namespace rfid::mifare {
namespace {

cards::ImageShape shapeOf(CardSize size, const char* family, const char* label) {
    cards::ImageShape shape{family,           label, "block",    kBlockBytes,
                            blockCount(size), {},    kKeyAStart, kKeyBStart};
    for (int sector = 0; sector < sectorCount(size); ++sector) {
        shape.sectors.push_back({firstBlockOf(sector), blocksInSector(sector)});
    }
    return shape;
}

}  // namespace

const std::vector<cards::ImageShape>& imageShapes() {
    static const std::vector<cards::ImageShape> shapes = {
        shapeOf(CardSize::S50, "mifare-s50", "S50, 1 KB"),
        shapeOf(CardSize::S70, "mifare-s70", "S70, 4 KB"),
    };
    return shapes;
}

const cards::ImageShape& imageShape(CardSize size) {
    return imageShapes()[size == CardSize::S50 ? 0 : 1];
}

std::optional<CardSize> imageSize(const cards::CardImage& image) {
    for (const CardSize size : {CardSize::S50, CardSize::S70}) {
        if (image.shape == imageShape(size)) {
            return size;
        }
    }
    return std::nullopt;
}

}  // namespace rfid::mifare
