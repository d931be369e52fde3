#pragma once
// ISO15693 tags as card images: blocks of one size, no sectors. Tags differ in both the number
// of blocks (1 to 256) and their size (1 to 32 bytes), so a shape is made for the tag at hand
// from what its system information says.

#include <cstddef>

#include "cards/common/card_image.h"

namespace rfid::iso15693 {

inline constexpr int kMostBlocks = 256;
inline constexpr std::size_t kMostBlockBytes = 32;

// Family "iso15693", labelled "ISO15693, 28 blocks of 4 bytes".
cards::ImageShape imageShape(int blocks, std::size_t blockBytes);

}  // namespace rfid::iso15693
