#include "cards/common/image_eml.h"

#include <algorithm>

#include "cards/common/image_lines.h"
#include "cards/common/image_raw.h"

namespace rfid::cards {

std::string writeEmlImage(const CardImage& image) {
    std::string text;
    for (int unit = 0; unit < image.shape.units; ++unit) {
        const std::vector<std::uint8_t> bytes = image.unitBytes(unit);
        text += unitLine(std::vector<ImageByte>(bytes.begin(), bytes.end()), false) + "\n";
    }
    return text;
}

ImageReading readEmlImage(std::string_view content, std::span<const ImageShape> shapes) {
    if (shapes.empty()) {
        return {std::nullopt, "no card family to read it as"};
    }
    const std::size_t unitBytes = shapes.front().unitBytes;
    std::size_t most = 0;
    for (const ImageShape& shape : shapes) {
        most = std::max(most, static_cast<std::size_t>(shape.units));
    }
    std::vector<ImageByte> bytes;
    std::size_t lines = 0;
    const std::string error = forEachLine(content, [&](std::string_view line) -> std::string {
        if (isBlankLine(line)) {
            return {};
        }
        if (++lines > most) {
            return "more lines than the largest card has " + shapes.front().unit + "s (" +
                   std::to_string(most) + ")";
        }
        return readUnitLine(line, unitBytes, bytes);
    });
    if (!error.empty()) {
        return {std::nullopt, error};
    }
    std::string counts;
    for (const ImageShape& shape : shapes) {
        if (shape.unitBytes == unitBytes && static_cast<std::size_t>(shape.units) == lines) {
            CardImage image(shape);
            image.bytes = std::move(bytes);
            forgetZeros(image);
            return settled(std::move(image));
        }
        counts +=
            (counts.empty() ? "" : " or ") + std::to_string(shape.units) + " (" + shape.label + ")";
    }
    return {std::nullopt, "holds " + std::to_string(lines) + " lines of " + shapes.front().unit +
                              "s; a dump has " + counts};
}

}  // namespace rfid::cards
