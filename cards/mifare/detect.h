#pragma once
// Telling the ISO14443-A cards in the field apart with the reader's Mifare commands: read card
// number (25) names the card anticollision chooses and whether others answered too, and halts
// it when asked, so that the next request finds the next card; a read of block 40 (hex), which
// only an S70 has, tells S50 from S70 whatever key it is given: the reader refuses a block
// beyond the card (93) before it authenticates.

#include <cstdint>
#include <optional>
#include <vector>

#include "cards/common/card_link.h"
#include "cards/common/detected_card.h"

namespace rfid::mifare {

struct CardNumberAnswer {
    std::vector<std::uint8_t> uid;  // 4 or 7 bytes
    bool several = false;           // other cards answered the request too
};

// Read card number with REQA ("Idle") or WUPA (`wakeUp`), halting the card read when `halt`.
// Nothing when no card answered (83) or the link stopped.
std::optional<CardNumberAnswer> askCardNumber(cards::CardLink& link, bool wakeUp, bool halt);

// The card `uid` as a Mifare card, when it speaks Mifare Classic; nothing when no card that
// does answers (90) or another one did. `wakeUp` as the request that found it.
std::optional<cards::DetectedCard> detectCard(cards::CardLink& link,
                                              const std::vector<std::uint8_t>& uid, bool wakeUp);

}  // namespace rfid::mifare
