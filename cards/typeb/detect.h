#pragma once
// Telling the Type B card in the field with the reader's commands: the card request (09)
// gives its ATQB, and the identity card number (26) answers only on an identity card. The
// reader's request goes on with the card of the lowest PUPI and no command reaches another, so
// a second Type B card in the field cannot be seen. Nothing is written.

#include <optional>

#include "cards/common/card_link.h"
#include "cards/common/detected_card.h"

namespace rfid::typeb {

// The card the request finds; nothing when none answers (83) or the link stopped.
std::optional<cards::DetectedCard> detectCard(cards::CardLink& link);

}  // namespace rfid::typeb
