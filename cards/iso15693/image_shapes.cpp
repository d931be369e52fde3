#include "cards/iso15693/image_shapes.h"

#include <string>

namespace rfid::iso15693 {

cards::ImageShape imageShape(int blocks, std::size_t blockBytes) {
    return {"iso15693",
            "ISO15693, " + std::to_string(blocks) + (blocks == 1 ? " block" : " blocks") + " of " +
                std::to_string(blockBytes) + (blockBytes == 1 ? " byte" : " bytes"),
            "block",
            blockBytes,
            blocks,
            {},
            0,
            0};
}

}  // namespace rfid::iso15693
