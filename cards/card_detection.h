#pragma once
// Detection: asks every radio standard the reader speaks (ISO14443-A, ISO14443-B, ISO15693)
// which cards are in the field and what each one is. Each family knows how to tell its own
// cards (cards/<family>/detect.h); this is the list that asks them all. Nothing is written to
// any card. To list several ISO14443-A cards the reader halts each one it has seen while more
// answer, so they answer only "All" (wake-up) commands until they leave the field; the
// detection's notes say which.

#include "cards/common/detected_card.h"
#include "link/session.h"

namespace rfid::cards {

// Session::stopping() or the request's cancel hook ends it early (outcome NoReply, cancelled).
Detection detectCards(Session& session, const DetectRequest& request = {});

}  // namespace rfid::cards
