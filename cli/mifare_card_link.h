#pragma once
// The block reads and writes of a whole-card dump or restore: the page's builders, run without
// their log lines (--trace still shows every frame), each reply sorted into what the next step
// needs. The link remembers the card that answered first and stops when another one answers,
// so that two cards are never mixed in one dump or restore.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "cards/mifare/key_file.h"
#include "link/session.h"

namespace rfid::cli {

// A key and whether it goes to the card as key B.
struct KeyChoice {
    mifare::MifareKey key{};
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

enum class CardAnswer {
    Done,
    WrongKey,     // 8C: the key did not open the sector (or the sector is blocked)
    Refused,      // 84 on a read, 94 on a write: the key opened the sector, the access
                  // conditions refuse it this block
    NoSuchBlock,  // 93: the block lies beyond the card
    Stopped,      // anything else: the dump or restore cannot go on (stopReason says why)
};

class MifareCardLink {
public:
    // `all`: the request wakes halted cards too (the mode's "All").
    MifareCardLink(Session& session, bool all);

    // Reads `count` blocks (1 to 4) from `start` into `data` (16 bytes each) on Done.
    CardAnswer read(int start, int count, const KeyChoice& choice, std::vector<std::uint8_t>& data);
    // Writes `data`, 16 bytes for each of `count` blocks from `start`.
    CardAnswer write(int start, int count, const KeyChoice& choice,
                     std::span<const std::uint8_t> data);

    // The card's UID as spaced hex; empty until a card answered.
    const std::string& uid() const { return uid_; }
    // After Stopped: why, and the exit status it gives.
    const std::string& stopReason() const { return stopReason_; }
    int stopStatus() const { return stopStatus_; }
    int exchanges() const { return exchanges_; }

private:
    CardAnswer exchange(const Operation& operation, const char* refusedCode);
    CardAnswer stop(std::string reason, int status);

    Session& session_;
    bool all_;
    std::string uid_;
    std::string stopReason_;
    int stopStatus_ = 0;
    int exchanges_ = 0;
};

}  // namespace rfid::cli
