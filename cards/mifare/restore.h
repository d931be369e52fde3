#pragma once
// Writing a whole-card dump back: sector by sector, every block but block 0, the trailers only
// when asked, each sector with the first key that lets the write through.

#include <vector>

#include "cards/common/procedure_outcome.h"
#include "cards/mifare/card_image.h"
#include "cards/mifare/key_file.h"
#include "link/session.h"

namespace rfid::mifare {

struct RestoreRequest {
    std::vector<MifareKey> keys = presetKeys();
    bool trailers = false;  // write the sector trailers too, each after its sector's data blocks
    bool all = false;       // wake halted cards too
};

// The trailers of `image` that the restore would write with access bytes whose inverted copies
// disagree (the trailer guard on the very write commands), in block order.
std::vector<int> trailersLockedByRestore(const CardImage& image, bool all);

struct RestoreResult {
    // Complete when every block meant was written, Incomplete when some were not, or how what
    // stopped it ends the restore.
    cards::ProcedureOutcome outcome = cards::ProcedureOutcome::Complete;
    int exchanges = 0;
};

// Tries, for each sector, the key list and the keys in the image's own trailer of that sector,
// each as key A and as key B, the key that wrote the last sector first. Prints a line for each
// sector and a summary of what was written and what not.
RestoreResult restoreCard(Session& session, const CardImage& image, const RestoreRequest& request);

}  // namespace rfid::mifare
