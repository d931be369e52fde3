// The raw dump (.bin, .mfd, .dump), as rfidctl mifare restore reads it.

#include "fuzz/card_image_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rfid::fuzz::checkImageFile(rfid::cards::ImageFormat::Raw, data, size);
    // Any input also stands for one typed block, as decode takes it.
    if (size >= 16) {
        const rfid::mifare::BlockBytes block(data, 16);
        FUZZ_CHECK(!rfid::mifare::trailerWords(block, std::nullopt).empty());
        FUZZ_CHECK(rfid::mifare::readValueBlock(block).block.has_value() ||
                   !rfid::mifare::readValueBlock(block).fault.empty());
    }
    return 0;
}
