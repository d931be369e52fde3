#pragma once
// The block reads and writes of a whole-card dump or restore: the page's builders, run on the
// shared card link, each reply sorted into what the next step needs.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cards/common/card_link.h"
#include "cards/mifare/key_file.h"
#include "link/session.h"

namespace rfid::mifare {

using cards::CardAnswer;

// A key and whether it goes to the card as key B.
struct KeyChoice {
    MifareKey key{};
    bool keyB = false;

    bool operator==(const KeyChoice&) const = default;
};

// "key B 1A 98 2C 7E 45 9A".
std::string keyChoiceText(const KeyChoice& choice);

// The builders' read and write of `count` blocks from `start` with this key, as the link sends
// them; `all` wakes halted cards too. The write's command is what the trailer guard examines.
Operation readOperation(bool all, int start, int count, const KeyChoice& choice);
Operation writeOperation(bool all, int start, int count, const KeyChoice& choice,
                         std::span<const std::uint8_t> data);

// On a Mifare card: WrongKey for 8C (the key did not open the sector, or the sector is
// blocked); Refused for 84 on a read and 94 on a write (the key opened the sector, the access
// conditions refuse it this block); NoSuchBlock for 93.
class MifareCardLink {
public:
    // `all`: the request wakes halted cards too (the mode's "All").
    MifareCardLink(Session& session, bool all);

    // Reads `count` blocks (1 to 4) from `start` into `data` (16 bytes each) on Done.
    CardAnswer read(int start, int count, const KeyChoice& choice, std::vector<std::uint8_t>& data);
    // Writes `data`, 16 bytes for each of `count` blocks from `start`.
    CardAnswer write(int start, int count, const KeyChoice& choice,
                     std::span<const std::uint8_t> data);

    // Asked before each exchange: true stops the link ("cancelled").
    void cancelWhen(std::function<bool()> cancelled) { link_.cancelWhen(std::move(cancelled)); }

    // The card that answers first, as spaced hex, when the reader found several cards in the
    // field; nothing when it found one, none, or did not answer (the next command tells).
    std::optional<std::string> severalCards();

    // The card's UID as spaced hex; empty until a card answered.
    const std::string& uid() const { return link_.identity(); }
    // After Stopped: why, and how the procedure ends because of it.
    const std::string& stopReason() const { return link_.stopReason(); }
    cards::ProcedureOutcome stopOutcome() const { return link_.stopOutcome(); }
    int exchanges() const { return link_.exchanges(); }

private:
    cards::CardLink link_;
    bool all_;
};

}  // namespace rfid::mifare
