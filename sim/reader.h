#pragma once
// The simulated reader: answers well-formed frames that carry its address, handles its own
// system commands and passes every card command to the air interface of its radio standard,
// which runs it with the cards of its kind in the field. A command byte that neither the reader
// nor an air interface owns is refused as unknown (8F).

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sim/air_interface.h"
#include "sim/card_model.h"
#include "sim/reader_settings.h"
#include "sim/reply.h"

namespace rfid::sim {

// A card of the field description: whether it lies in the field now.
struct FieldCard {
    std::string family;
    Bytes identifier;
    bool present = true;
};

class Reader {
public:
    Reader() : Reader(ReaderSettings{}, {}) {}
    // Throws FieldError for a card that no air interface admits.
    Reader(ReaderSettings settings, std::vector<std::unique_ptr<CardModel>> cards);

    // The reply frame to `frame`, or nothing when the frame is damaged or meant for another
    // address, as a real reader discards noise.
    std::optional<Bytes> exchange(std::span<const std::uint8_t> frame);

    // Whether the reader would answer `frame` at all.
    bool accepts(std::span<const std::uint8_t> frame) const;

    const ReaderSettings& settings() const { return settings_; }

    // Every card of the field description, in its order, present or taken out.
    std::vector<FieldCard> cards() const;
    // Takes the first present card with `identifier` out of the field, or puts the first absent
    // one back: it comes back fresh and idle, as a card brought to a reader does. False when no
    // such card is there to move.
    bool setPresent(const Bytes& identifier, bool present);

private:
    // The air interfaces serve the present cards; a card's leaving ends any dialogue with it.
    void admitPresentCards();

    Reply execute(std::uint8_t command, std::span<const std::uint8_t> data);
    Reply passToAirInterface(std::uint8_t command, std::span<const std::uint8_t> data);

    ReaderSettings settings_;
    std::vector<std::unique_ptr<CardModel>> cards_;
    std::vector<bool> present_;
    std::vector<std::unique_ptr<AirInterface>> airInterfaces_;
};

}  // namespace rfid::sim
