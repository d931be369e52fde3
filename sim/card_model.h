#pragma once
// A card lying in the reader's field: its memory and its state. The reader never talks to a
// card directly: the air interface of the card's radio standard (air_interface.h) admits it
// into its field and plays the reader's part with it.

#include <string_view>

namespace rfid::sim {

class CardModel {
public:
    virtual ~CardModel() = default;

    // The family name the field description uses for this kind of card.
    virtual std::string_view family() const = 0;
};

}  // namespace rfid::sim
