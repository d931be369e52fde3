#pragma once
// The reader's ISO14443-B firmware: card request (09), Attrib (0B), reset (0C), send data (0D)
// and the identity card's number (26) and file identifier (27).
//
// Request, Attrib, reset and the identity card's reads each start a new dialogue: the reader
// deselects the card it left active and wakes every card in the field with WUPB (AFI 00, every
// family). Where several answer, the reader goes on with the one whose PUPI is lowest (compared
// byte by byte from the first), so with the same cards in the field the same card is chosen
// every time. Attrib instead activates the card whose PUPI it names, and every card sharing that
// PUPI with it (identity cards all report one PUPI). Send data passes its bytes to the cards left
// active and returns what they answer: the answer, when they all gave the same, else a collision
// (84, an error receiving the card's data). A frame that breaks a command's format fails with 85
// before any card is looked for.

#include <vector>

#include "sim/air_interface.h"
#include "sim/iso14443b/iso14443b_card.h"

namespace rfid::sim {

class Iso14443BInterface final : public AirInterface {
public:
    bool owns(std::uint8_t command) const override;
    bool admit(CardModel& card) override;
    Reply execute(std::uint8_t command, std::span<const std::uint8_t> data) override;

private:
    // Ends the active card's dialogue and wakes the field; the cards that answered.
    std::vector<Iso14443BCard*> wakeField();
    // The card of the lowest PUPI among those that answered the wake-up; none when none did.
    Iso14443BCard* requestCard();

    Reply cardRequest(std::span<const std::uint8_t> data);
    Reply attrib(std::span<const std::uint8_t> data);
    Reply reset(std::span<const std::uint8_t> data);
    Reply sendData(std::span<const std::uint8_t> data);
    Reply identityCard(std::uint8_t command, std::span<const std::uint8_t> data);

    // Makes every card of `answering` with `pupi` active; false when none became so.
    bool activate(const std::vector<Iso14443BCard*>& answering, const Iso14443BCard::Pupi& pupi);

    std::vector<Iso14443BCard*> cards_;  // in the order of the field description
    std::vector<Iso14443BCard*> active_;
};

}  // namespace rfid::sim
