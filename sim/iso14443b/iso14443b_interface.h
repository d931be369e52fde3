#pragma once
// The reader's ISO14443-B firmware: Type B request (09), Attrib (0B), reset (0C), send data
// (0D) and the identity card's number (26) and file identifier (27). No Type B card family
// exists yet, so no card of this kind can lie in the field and every command finds none; the
// Type B family brings its card kind, admits it here and runs its request and commands.

#include "sim/air_interface.h"

namespace rfid::sim {

class Iso14443BInterface final : public AirInterface {
public:
    bool owns(std::uint8_t command) const override;
    bool admit(CardModel&) override { return false; }
    Reply execute(std::uint8_t, std::span<const std::uint8_t>) override {
        return failed(kCodeNoCard);
    }
};

}  // namespace rfid::sim
