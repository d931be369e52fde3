#pragma once
// What each page of an Ultralight or NTAG image means: the serial number pages, the lock bytes
// with the page each lock bit protects or the lock bits it freezes, the OTP bits or the
// capability container in page 3, user memory (read-only where locked), and the NTAG's
// configuration pages after it; the NDEF message decoded.

#include <cstdint>
#include <string>

#include "cards/common/card_image.h"
#include "cards/common/image_annotations.h"

namespace rfid::ultralight {

// The lock bytes of page 2 bit by bit, as the datasheet names the bits: "lock bytes F2 00:
// BL 9-4 (freezes the lock bits of pages 04-09), L-4 (page 04 read-only), ...".
std::string lockBytesWords(std::uint8_t lock0, std::uint8_t lock1);

cards::ImageAnnotations annotateImage(const cards::CardImage& image);

}  // namespace rfid::ultralight
