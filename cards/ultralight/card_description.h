#pragma once
// What a dump shows of an Ultralight card beside its pages: which pages the lock bytes make
// read-only and which lock bits their block-locking bits freeze, the OTP bits, and, when page 3
// holds an NFC capability container, the NDEF message in pages 4 on.

#include <string>
#include <vector>

#include "cards/common/card_image.h"

namespace rfid::ultralight {

// What page `page` is ("serial number", "lock bytes", "data, read-only" ...).
std::string pageMeaning(const cards::CardImage& image, int page);

// The pages that the lock bytes of page 2 make read-only, besides pages 0-1 (always).
std::vector<int> lockedPages(const cards::CardImage& image);

// The capability container in page 3 and the NDEF message after it, decoded; a line saying
// there is none when page 3 holds no container, nothing when page 3 was not read.
std::vector<std::string> ndefLines(const cards::CardImage& image);

// The lines after the pages: lock bytes, OTP, NDEF. Parts whose pages were not read are left
// out.
std::vector<std::string> describeCard(const cards::CardImage& image);

}  // namespace rfid::ultralight
