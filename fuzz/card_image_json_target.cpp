// The JSON card image, as rfidctl mifare restore reads it, and as the workbench and rfidctl
// diff read an image of any family (an ISO15693 tag's shaped by the file) and annotate it.

#include "cards/card_annotations.h"
#include "cards/card_image_files.h"
#include "fuzz/card_image_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rfid::cards;
    rfid::fuzz::checkImageFile(ImageFormat::Json, data, size);
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    const ImageReading reading = readCardImage(ImageFormat::Json, content);
    FUZZ_CHECK(reading.image.has_value() == reading.error.empty());
    if (!reading.image) {
        FUZZ_CHECK(reading.error.size() < 160);
        return 0;
    }
    const ImageReading again =
        readCardImage(ImageFormat::Json, writeImage(ImageFormat::Json, *reading.image));
    FUZZ_CHECK(again.image.has_value() && *again.image == *reading.image);
    const ImageAnnotations annotations = annotateImage(*reading.image);
    const auto units = static_cast<std::size_t>(reading.image->shape.units);
    FUZZ_CHECK(annotations.units.size() == units && annotations.unitLabels.size() == units);
    return 0;
}
