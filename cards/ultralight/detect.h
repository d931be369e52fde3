#pragma once
// Telling an Ultralight card from the NTAG213, 215 and 216 with the reader's Ultralight
// commands: a read of page 0 gives the serial number, the lock bytes and the capability
// container (page 3) with the card's UID; reads past the end of each size in turn find the
// card's last page, since the reader refuses a read that starts past it (93). Nothing is
// written.

#include <cstdint>
#include <optional>
#include <vector>

#include "cards/common/card_link.h"
#include "cards/common/detected_card.h"

namespace rfid::ultralight {

// The card `uid` as an Ultralight-kind card, when it speaks the Ultralight commands; nothing
// when no card that does answers (90) or another card answered. `wakeUp` as the request that
// found it.
std::optional<cards::DetectedCard> detectCard(cards::CardLink& link,
                                              const std::vector<std::uint8_t>& uid, bool wakeUp);

}  // namespace rfid::ultralight
