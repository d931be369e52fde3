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
//
// Cards with the same UID send the same bits: no collision shows, so a copy lying beside its
// original gives no several-cards indication, and both are selected. Both then answer every
// command: a Mifare authentication fails (8C), since each card answers it with a random number
// of its own and the two answers collide; an Ultralight command succeeds when both answer it
// alike (a write reaches both cards) and fails with 84, an error receiving the card's data,
// when their answers differ.
//
// A card command of one command set (Mifare Classic, Ultralight) looks for a card that speaks
// it: when the card selected does not (its select answer tells), the reader sends a new
// request, which that card takes as the end of its dialogue and leaves unanswered, and chooses
// again among the others. Only when no card in the field speaks the set does the command fail
// with 90. So a field holding a card of each set serves both, each command finding its own.

#include <functional>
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
        // Cards of different UIDs answered the request: their anticollision bits collided.
        bool several = false;
        // Cards with the card's very UID (a copy beside its original): nothing on the air tells
        // them apart, so the select selects them too and they answer every command with it.
        std::vector<Iso14443ACard*> twins;
    };

    using Speaks = std::function<bool(Iso14443ACard&)>;

    // Request (REQA, or WUPA with `wakeUp`), anticollision and select; nothing when no card
    // answered the request. With `speaks`, cards it refuses are passed over while another
    // answering card is left; the card chosen last is selected even when refused.
    std::optional<Selection> selectCard(bool wakeUp, const Speaks& speaks = {});

    // The selected card knows no command of the set asked for.
    Reply unsupported(Iso14443ACard& card);

    Reply halt(std::span<const std::uint8_t> data);
    Reply readCardNumber(std::span<const std::uint8_t> data);
    Reply mifareClassic(std::uint8_t command, std::span<const std::uint8_t> data);
    Reply ultralight(std::uint8_t command, std::span<const std::uint8_t> data);

    // Ends the dialogue of the selected card and its twins.
    void releaseSelected();

    std::vector<Iso14443ACard*> cards_;  // in the order of the field description
    Iso14443ACard* selected_ = nullptr;
    std::vector<Iso14443ACard*> twins_;  // selected with it
};

}  // namespace rfid::sim
