#include "cards/card_image_files.h"

#include <algorithm>
#include <string>
#include <vector>

#include "cards/common/image_json.h"
#include "cards/iso15693/image_shapes.h"
#include "cards/mifare/image_shapes.h"
#include "cards/ultralight/image_shapes.h"

namespace rfid::cards {
namespace {

struct Family {
    const char* name;  // as errors name it: "a Mifare"
    std::vector<ImageShape> shapes;
};

// The families whose shapes are fixed; each format reads one family's shapes at a time, since
// its unit size tells their lines apart.
const std::vector<Family>& families() {
    static const std::vector<Family> list = {
        {"a Mifare", mifare::imageShapes()},
        {"an Ultralight", ultralight::imageShapes()},
        {"an ISO15693", {iso15693::imageShape(iso15693::kMostBlocks, iso15693::kMostBlockBytes)}},
    };
    return list;
}

std::optional<ImageShape> tagShape(std::string_view family, int units, std::size_t unitBytes) {
    if (family != "iso15693" || units < 1 || units > iso15693::kMostBlocks || unitBytes < 1 ||
        unitBytes > iso15693::kMostBlockBytes) {
        return std::nullopt;
    }
    return iso15693::imageShape(units, unitBytes);
}

}  // namespace

std::size_t mostCardImageFileBytes(ImageFormat format) {
    std::size_t most = 0;
    for (const Family& family : families()) {
        most = std::max(most, mostImageFileBytes(format, family.shapes));
    }
    return most;
}

ImageReading readCardImage(ImageFormat format, std::string_view content) {
    if (format == ImageFormat::Json) {
        std::vector<ImageShape> shapes;
        for (const Family& family : families()) {
            if (family.shapes.front().family != "iso15693") {
                shapes.insert(shapes.end(), family.shapes.begin(), family.shapes.end());
            }
        }
        // The bound is the largest tag's, which the maker's shapes reach and `shapes` do not.
        if (content.size() > mostCardImageFileBytes(format)) {
            return {std::nullopt,
                    "holds more than " + std::to_string(mostCardImageFileBytes(format)) + " bytes"};
        }
        return readJsonImage(content, shapes, tagShape);
    }
    std::string reasons;
    for (const Family& family : families()) {
        if (family.shapes.front().family == "iso15693") {
            continue;
        }
        ImageReading reading = readImage(format, content, family.shapes);
        if (reading.image) {
            return reading;
        }
        reasons += (reasons.empty() ? "" : "; ") + std::string("as ") + family.name +
                   " image: " + reading.error;
    }
    return {std::nullopt, reasons};
}

}  // namespace rfid::cards
