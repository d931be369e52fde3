#include "cards/card_annotations.h"

#include <algorithm>

#include "cards/common/unit_label.h"
#include "cards/iso15693/annotations.h"
#include "cards/mifare/annotations.h"
#include "cards/mifare/image_shapes.h"
#include "cards/ultralight/annotations.h"
#include "cards/ultralight/image_shapes.h"

namespace rfid::cards {
namespace {

bool among(const std::vector<ImageShape>& shapes, const std::string& family) {
    return std::any_of(shapes.begin(), shapes.end(),
                       [&family](const ImageShape& shape) { return shape.family == family; });
}

}  // namespace

ImageAnnotations annotateImage(const CardImage& image) {
    if (among(mifare::imageShapes(), image.shape.family)) {
        return mifare::annotateImage(image);
    }
    if (among(ultralight::imageShapes(), image.shape.family)) {
        return ultralight::annotateImage(image);
    }
    if (image.shape.family == "iso15693") {
        return iso15693::annotateImage(image);
    }
    ImageAnnotations annotations;
    for (int unit = 0; unit < image.shape.units; ++unit) {
        annotations.unitLabels.push_back(unitLabel(image.shape, unit));
        annotations.units.push_back({image.shape.unit, ""});
    }
    return annotations;
}

}  // namespace rfid::cards
