#pragma once
// Writing a card image back: sector by sector, every block the image knows but block 0, the
// trailers only when asked and only when the image knows them whole, each sector with the first
// key that lets the write through. What the image does not know is never written: the card
// keeps its own bytes there.

#include <functional>
#include <string>
#include <vector>

#include "cards/common/card_image.h"
#include "cards/common/procedure_outcome.h"
#include "cards/mifare/key_file.h"
#include "link/session.h"

namespace rfid::mifare {

// How far a restore has got, for a caller that shows it while the card is written.
struct RestoreProgress {
    int sector = 0;
    int sectors = 0;    // in the image
    bool done = false;  // the sector's writes are over; its lines follow
};

struct RestoreRequest {
    std::vector<MifareKey> keys = presetKeys();
    bool trailers = false;  // write the sector trailers too, each after its sector's data blocks
    bool all = false;       // wake halted cards too
    // Told, before anything is written, that the card is not the image's (another UID, another
    // size) or that several cards are in the field; the restore goes on. Without it, the warning is
    // a log line.
    std::function<void(const std::string&)> warn;
    // Called as each sector starts and when it is done.
    std::function<void(const RestoreProgress&)> progress;
};

// The trailers of `image` that the restore would write (known whole) with access bytes whose
// inverted copies disagree (the trailer guard on the very write commands), in block order.
std::vector<int> trailersLockedByRestore(const cards::CardImage& image, bool all);

struct RestoreResult {
    // Complete when every block the image knows was written (trailers when asked), Incomplete
    // when some were not, or how what stopped it ends the restore.
    cards::ProcedureOutcome outcome = cards::ProcedureOutcome::Complete;
    int exchanges = 0;
};

// Asks the reader how many cards are in the field, then reads block 0, to tell the card from
// the image's. Tries, for each sector, the key list
// and the keys the image knows for that sector, each as key A and as key B, the key that wrote
// the last sector first. Prints a line for each sector and a summary of what was written, what
// not and what the image did not know.
RestoreResult restoreCard(Session& session, const cards::CardImage& image,
                          const RestoreRequest& request);

}  // namespace rfid::mifare
