#pragma once
// A card lying in the reader's field: its memory and its state. The reader never talks to a
// card directly: the air interface of the card's radio standard (air_interface.h) admits it
// into its field and plays the reader's part with it.

#include <string_view>

#include "sim/reply.h"

namespace rfid::sim {

class CardModel {
public:
    virtual ~CardModel() = default;

    // The family name the field description uses for this kind of card.
    virtual std::string_view family() const = 0;

    // The identifier the reader reports for the card (an ISO14443-A card's UID); empty for a
    // family that has none to name it by.
    virtual Bytes identifier() const { return {}; }

    // The card comes (back) into the field: it powers up in its first state, its memory as it
    // was when it left.
    virtual void enterField() {}
};

}  // namespace rfid::sim
