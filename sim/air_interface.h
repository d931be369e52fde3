#pragma once
// The reader's firmware for one radio standard. It owns that standard's command bytes, holds
// the cards of its kind that lie in the field, runs request, anticollision and select across
// all of them and remembers which card is selected. A command whose card does not answer
// (none of its kind in the field, or none in a state to answer the request) fails with "no
// card" (83).

#include <cstdint>
#include <span>

#include "sim/card_model.h"
#include "sim/reply.h"

namespace rfid::sim {

class AirInterface {
public:
    virtual ~AirInterface() = default;

    // Whether `command` is one of this standard's commands.
    virtual bool owns(std::uint8_t command) const = 0;

    // Takes `card` into this interface's field when the card is of its standard. The card
    // outlives the interface's use of it.
    virtual bool admit(CardModel& card) = 0;

    // The reply to one of the commands it owns, `data` being what follows the command byte.
    virtual Reply execute(std::uint8_t command, std::span<const std::uint8_t> data) = 0;
};

}  // namespace rfid::sim
