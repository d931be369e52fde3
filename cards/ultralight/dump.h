#pragma once
// The whole-card dump: reads an Ultralight card four pages at a time, the most one read returns,
// and prints through the session's log every page with its meaning, then the lock bytes, the
// OTP bits and the NDEF message. The card's size is found as the reader refuses the first read
// past its end (93); a read near the end goes on with page 0, and those pages are not taken
// twice.

#include <functional>

#include "cards/common/card_image.h"
#include "cards/common/procedure_outcome.h"
#include "cards/ultralight/image_shapes.h"
#include "link/session.h"

namespace rfid::ultralight {

struct DumpRequest {
    bool all = false;  // wake halted cards too
    // Called after each read with the pages read so far; the card's size is known at its end.
    std::function<void(int pagesRead)> progress;
    // Asked before each read: true stops the dump there ("cancelled"), with what it has read.
    std::function<bool()> cancelled;
};

struct DumpResult {
    // Every page read; pages not read are unknown.
    cards::CardImage image{imageShapes().front()};
    bool anyRead = false;
    // Complete when every page was read, or how what stopped it ends the dump.
    cards::ProcedureOutcome outcome = cards::ProcedureOutcome::Complete;
    int exchanges = 0;
};

DumpResult dumpCard(Session& session, const DumpRequest& request);

// The exchanges a dump of a card of `pages` pages needs: one read for every four pages, and the
// read past the end that tells its size.
int dumpExchanges(int pages);

}  // namespace rfid::ultralight
