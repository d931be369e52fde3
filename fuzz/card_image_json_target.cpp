// The JSON card image, as rfidctl mifare restore reads it.

#include "fuzz/card_image_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rfid::fuzz::checkImageFile(rfid::cards::ImageFormat::Json, data, size);
    return 0;
}
