// The eml dump, one block of hex a line, as rfidctl mifare restore reads it.

#include "fuzz/card_image_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rfid::fuzz::checkImageFile(rfid::cards::ImageFormat::Eml, data, size);
    return 0;
}
