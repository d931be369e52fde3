#pragma once
// The reader's ISO15693 firmware: inventory (10), read (11), write (12) and lock (13) blocks,
// select (15), write and lock AFI (17, 18) and DSFID (19, 1A), system information (1B) and
// block security status (1C).
//
// Inventory takes the request flags, the AFI (looked at only with the AFI flag 10), the mask
// length in bits and the mask's bytes; the tags whose AFI and UID match answer. Every other
// command starts with the request-flag byte. Its Address flag (20) says a UID of 8 bytes
// follows the command's parameters (before the data in a write); the Select flag (10) sends it
// to the tag that select chose; with neither, every tag in the field (Ready or Selected) takes
// it. Where several tags answer, the reader hears their answer when they all gave the same,
// and a collision (84, an error receiving the card's data) when they differ. The Option flag
// (40) makes a read return each block's security byte before its data. Select always carries a
// UID, whatever the flags say.
//
// On the link a UID goes least significant byte first, as the air carries it: so do the
// inventory records, the system information and a UID in a command, which a tag matches in
// that order only.

#include <optional>
#include <vector>

#include "sim/air_interface.h"
#include "sim/iso15693/iso15693_card.h"

namespace rfid::sim {

class Iso15693Interface final : public AirInterface {
public:
    bool owns(std::uint8_t command) const override;
    bool admit(CardModel& card) override;
    Reply execute(std::uint8_t command, std::span<const std::uint8_t> data) override;

private:
    struct Request {
        std::vector<Iso15693Card*> tags;           // every tag the command reaches
        std::span<const std::uint8_t> parameters;  // between the flag byte and the UID
        std::span<const std::uint8_t> rest;        // after the UID: the write's data
        bool option = false;
    };
    // The tags a command reaches and its parts, or the refusal. `parameterCount` bytes follow
    // the flag byte before the UID; `takesUid`: the command has a UID with the Address flag;
    // `takesData`: bytes may follow the UID.
    std::optional<Reply> resolve(std::span<const std::uint8_t> data, std::size_t parameterCount,
                                 bool takesUid, bool takesData, Request& request) const;
    // The tags whose UID, least significant byte first, is `uid`.
    std::vector<Iso15693Card*> byUid(std::span<const std::uint8_t> uid) const;

    Reply inventory(std::span<const std::uint8_t> data) const;
    Reply select(std::span<const std::uint8_t> data);

    std::vector<Iso15693Card*> tags_;  // in the order of the field description
    std::vector<Iso15693Card*> selected_;
};

}  // namespace rfid::sim
