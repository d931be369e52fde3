#pragma once
// Writing a card image back to an Ultralight card: every known data page from page 4 on, one
// write each; pages the image does not know are never written. The OTP page, the lock bytes
// and, on the NTAG cards, the dynamic lock bytes and the configuration pages only when asked,
// since none can be undone: after the data pages, OTP first, the lock bytes after it so that
// they lock nothing still to be written. PWD and PACK never: a dump cannot know them.

#include "cards/common/card_image.h"
#include "cards/common/procedure_outcome.h"
#include "link/session.h"

namespace rfid::ultralight {

struct RestoreRequest {
    bool all = false;   // wake halted cards too
    bool lock = false;  // write the OTP page, the lock bytes and the configuration as well
};

struct RestoreResult {
    std::vector<int> written;
    std::vector<int> refused;  // the card refused them (locked, or past its end)
    cards::ProcedureOutcome outcome = cards::ProcedureOutcome::Complete;
    int exchanges = 0;
};

// The image must be an Ultralight one (image_shapes.h); its summary lines go to the log.
RestoreResult restoreCard(Session& session, const cards::CardImage& image,
                          const RestoreRequest& request);

}  // namespace rfid::ultralight
