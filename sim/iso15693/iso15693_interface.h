#pragma once
// The reader's ISO15693 firmware: inventory (10), read (11), write (12) and lock (13) blocks,
// select (15), write and lock AFI (17, 18) and DSFID (19, 1A), system information (1B) and
// block security status (1C). No ISO15693 card family exists yet, so no tag of this kind can
// lie in the field and every command finds none; the ISO15693 family brings its tag kind,
// admits it here and runs its inventory and commands.

#include "sim/air_interface.h"

namespace rfid::sim {

class Iso15693Interface final : public AirInterface {
public:
    bool owns(std::uint8_t command) const override;
    bool admit(CardModel&) override { return false; }
    Reply execute(std::uint8_t, std::span<const std::uint8_t>) override {
        return failed(kCodeNoCard);
    }
};

}  // namespace rfid::sim
