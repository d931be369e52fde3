#pragma once
// Halt (06) of an ISO14443-A card: the reader halts the card it selected last, so that it
// answers only a wake-up ("All") until it leaves the field. Every ISO14443-A family sends the
// same command and reports it with the same texts.

#include "link/operation.h"

namespace rfid::cards {

// Command 06. 300 ms.
Operation haltCard();

}  // namespace rfid::cards
