#pragma once
// The reader's ISO15693 firmware: inventory (10), read (11), write (12) and lock (13) blocks,
// select (15), write and lock AFI (17, 18) and DSFID (19, 1A), system information (1B) and
// block security status (1C).
//
// Every command but inventory starts with the request-flag byte. Its Address flag (20) says a
// UID of 8 bytes follows the command's parameters (before the data in a write); the Select
// flag (10) sends it to the tag that select chose; with neither, every tag in the field
// answers, and more than one answering at once collide (84, an error receiving the card's
// data). The Option flag (40) makes a read return each block's security byte before its data.
// Select always carries a UID, whatever the flags say.
//
// On the link a UID goes least significant byte first, as the air carries it: so do the
// inventory records and the system information. A UID typed into a command is matched in
// that order, and, since an ISO15693 UID starts with E0, also in the printed order (E0 first),
// so that a UID copied from either line of the log reaches its tag.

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
        Iso15693Card* tag = nullptr;
        std::span<const std::uint8_t> parameters;  // between the flag byte and the UID
        std::span<const std::uint8_t> rest;        // after the UID: the write's data
        bool option = false;
    };
    // The tag a command reaches and its parts, or the refusal. `parameterCount` bytes follow
    // the flag byte before the UID; `takesUid`: the command has a UID with the Address flag.
    std::optional<Reply> resolve(std::span<const std::uint8_t> data, std::size_t parameterCount,
                                 bool takesUid, Request& request);
    Iso15693Card* byUid(std::span<const std::uint8_t> uid) const;

    Reply inventory(std::span<const std::uint8_t> data);
    Reply select(std::span<const std::uint8_t> data);
    Reply readBlocks(const Request& request) const;
    Reply writeBlocks(const Request& request) const;
    Reply securityStatus(const Request& request) const;
    Reply systemInformation(const Request& request) const;

    std::vector<Iso15693Card*> tags_;  // in the order of the field description
    Iso15693Card* selected_ = nullptr;
};

}  // namespace rfid::sim
