#include "cards/ultralight/image_shapes.h"

namespace rfid::ultralight {
namespace {

cards::ImageShape shapeOf(const char* family, const char* label, int pages) {
    return {family, label, "page", kPageBytes, pages, {}, 0, 0};
}

}  // namespace

const std::vector<cards::ImageShape>& imageShapes() {
    static const std::vector<cards::ImageShape> shapes = {
        shapeOf("ultralight", "Ultralight, 16 pages", 16),
        shapeOf("ntag213", "NTAG213, 45 pages", 45),
        shapeOf("ntag215", "NTAG215, 135 pages", 135),
        shapeOf("ntag216", "NTAG216, 231 pages", 231),
    };
    return shapes;
}

std::optional<cards::ImageShape> imageShapeOf(int pages) {
    for (const cards::ImageShape& shape : imageShapes()) {
        if (shape.units == pages) {
            return shape;
        }
    }
    return std::nullopt;
}

}  // namespace rfid::ultralight
