#pragma once
// The reader's ISO14443-A firmware: halt (06), the Mifare Classic commands (20 to 24), read
// card number (25) and the Ultralight commands (E0, E1, E3).
//
// Each card command starts with a request. Its first request ends the dialogue of the card the
// previous command selected (which takes it as an unexpected command and answers nothing); the
// second is answered by every card in a state to answer it. Anticollision then walks the UID
// bits as the radio sends them, from the least significant bit of the first byte, and where
// the answering cards differ it goes on with those that sent a 1; so with the same cards in
// the field the same card is chosen every time. The cards that lose go back to Idle (or
// Halted), the winner becomes Active and stays selected until the next command's request, a
// halt, or a failed command.

#include <optional>
#include <vector>

#include "sim/air_interface.h"
#include "sim/iso14443a/iso14443a_card.h"

namespace rfid::sim {

class Iso14443AInterface final : public AirInterface {
public:
    bool owns(std::uint8_t command) const override;
    bool admit(CardModel& card) override;
    Reply execute(std::uint8_t command, std::span<const std::uint8_t> data) override;

private:
    struct Selection {
        Iso14443ACard* card = nullptr;
        bool several = false;  // more than one card answered the request
    };

    // Request (REQA, or WUPA with `wakeUp`), anticollision and select; nothing when no card
    // answered the request.
    std::optional<Selection> selectCard(bool wakeUp);

    // The selected card knows no command of the set asked for.
    Reply unsupported(Iso14443ACard& card);

    Reply halt(std::span<const std::uint8_t> data);
    Reply readCardNumber(std::span<const std::uint8_t> data);
    Reply mifareClassic(std::uint8_t command, std::span<const std::uint8_t> data);
    Reply ultralight(std::span<const std::uint8_t> data);

    std::vector<Iso14443ACard*> cards_;  // in the order of the field description
    Iso14443ACard* selected_ = nullptr;
};

}  // namespace rfid::sim
