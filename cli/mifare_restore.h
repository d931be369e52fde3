#pragma once
// Writing a whole-card dump back: sector by sector, every block but block 0, the trailers only
// when asked, each sector with the first key that lets the write through.

#include <vector>

#include "cards/mifare/card_image.h"
#include "cards/mifare/key_file.h"
#include "link/session.h"

namespace rfid::cli {

struct RestoreRequest {
    std::vector<mifare::MifareKey> keys = mifare::presetKeys();
    bool trailers = false;  // write the sector trailers too, each after its sector's data blocks
    bool all = false;       // wake halted cards too
};

// The trailers of `image` that the restore would write with access bytes whose inverted copies
// disagree (the trailer guard on the very write commands), in block order.
std::vector<int> trailersLockedByRestore(const mifare::CardImage& image, bool all);

struct RestoreResult {
    // 0 when every block meant was written, 3 when some were not, or the status of what
    // stopped it.
    int status = 0;
    int exchanges = 0;
};

// Tries, for each sector, the key list and the keys in the image's own trailer of that sector,
// each as key A and as key B, the key that wrote the last sector first. Prints a line for each
// sector and a summary of what was written and what not.
RestoreResult restoreCard(Session& session, const mifare::CardImage& image,
                          const RestoreRequest& request);

}  // namespace rfid::cli
