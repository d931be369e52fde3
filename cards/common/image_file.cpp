#include "cards/common/image_file.h"

#include <algorithm>
#include <cctype>

#include "cards/common/image_eml.h"
#include "cards/common/image_json.h"
#include "cards/common/image_raw.h"
#include "cards/common/image_text.h"

namespace rfid::cards {
namespace {

constexpr std::size_t kMostTextImageBytes = 256 * 1024;

std::string lowerExtension(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    std::string extension(dot == std::string_view::npos ? "" : name.substr(dot));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

}  // namespace

ImageFormat imageFormatOf(std::string_view path) {
    const std::string extension = lowerExtension(path);
    if (extension == ".bin" || extension == ".mfd" || extension == ".dump") {
        return ImageFormat::Raw;
    }
    if (extension == ".eml") {
        return ImageFormat::Eml;
    }
    if (extension == ".txt" || extension == ".mct") {
        return ImageFormat::Text;
    }
    return ImageFormat::Json;
}

std::string_view formatName(ImageFormat format) {
    switch (format) {
        case ImageFormat::Json:
            return "JSON image";
        case ImageFormat::Raw:
            return "raw dump";
        case ImageFormat::Eml:
            return "eml dump";
        case ImageFormat::Text:
            return "sector text dump";
    }
    return {};
}

bool keepsUnknownBytes(ImageFormat format) {
    return format == ImageFormat::Json || format == ImageFormat::Text;
}

std::size_t mostImageFileBytes(ImageFormat format, std::span<const ImageShape> shapes) {
    if (format != ImageFormat::Raw) {
        return kMostTextImageBytes;
    }
    std::size_t most = 0;
    for (const ImageShape& shape : shapes) {
        most = std::max(most, shape.unitBytes * static_cast<std::size_t>(shape.units));
    }
    return most;
}

std::string writeImage(ImageFormat format, const CardImage& image) {
    switch (format) {
        case ImageFormat::Json:
            return writeJsonImage(image);
        case ImageFormat::Raw:
            return writeRawImage(image);
        case ImageFormat::Eml:
            return writeEmlImage(image);
        case ImageFormat::Text:
            return writeTextImage(image);
    }
    return {};
}

ImageReading readImage(ImageFormat format, std::string_view content,
                       std::span<const ImageShape> shapes, const ShapeMaker& maker) {
    const std::size_t most = mostImageFileBytes(format, shapes);
    if (content.size() > most) {
        return {std::nullopt,
                "holds more than " + std::to_string(most) + " bytes" +
                    (format == ImageFormat::Raw ? "; a dump is exactly " + rawSizes(shapes) : "")};
    }
    switch (format) {
        case ImageFormat::Json:
            return readJsonImage(content, shapes, maker);
        case ImageFormat::Raw:
            return readRawImage(content, shapes);
        case ImageFormat::Eml:
            return readEmlImage(content, shapes);
        case ImageFormat::Text:
            return readTextImage(content, shapes);
    }
    return {};
}

}  // namespace rfid::cards
