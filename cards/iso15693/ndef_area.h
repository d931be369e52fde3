#pragma once
// The NFC Type 5 capability container in a tag's block 0 (and 1, for its 8-byte form) and the
// NDEF message in the data area after it, decoded by the shared decoder.

#include <string>
#include <vector>

#include "cards/common/card_image.h"

namespace rfid::iso15693 {

// Nothing when block 0 holds no container or was not read.
std::vector<std::string> ndefLines(const cards::CardImage& image);

}  // namespace rfid::iso15693
