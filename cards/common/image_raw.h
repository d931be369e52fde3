#pragma once
// The raw dump: every unit's bytes in order and nothing else, as most tools keep a card. It
// cannot mark a byte unknown, so unknown bytes are written as zeros, and a sector whose trailer
// is all zeros is taken as not read: no card reads back a trailer of zeros. A key of six zeros in
// a trailer is taken as not found, since that is what a dump puts there for one; a restore then
// leaves such a trailer as the card has it rather than write a key nobody chose.

#include <span>
#include <string>
#include <string_view>

#include "cards/common/card_image.h"

namespace rfid::cards {

std::string writeRawImage(const CardImage& image);

// The size tells the shape.
ImageReading readRawImage(std::string_view content, std::span<const ImageShape> shapes);

// "1024 (S50, 1 KB) or 4096 (S70, 4 KB)": the sizes a raw dump may have.
std::string rawSizes(std::span<const ImageShape> shapes);

// Makes every byte of a sector whose trailer is all zeros unknown, and every key of six zeros.
void forgetZeros(CardImage& image);

}  // namespace rfid::cards
