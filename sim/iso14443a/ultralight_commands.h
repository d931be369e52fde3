#pragma once
// The commands an Ultralight card answers once selected, as the reader's firmware sends them:
// READ (four pages from the one named) and WRITE (one page). The card model decides every
// answer (read-only pages, lock and one-time-programmable bits); the firmware only turns them
// into replies.
//
// Memory: pages of 4 bytes. Pages 0-1 hold the 7-byte UID with its first check byte, page 2
// the second check byte and the lock bytes, page 3 the one-time-programmable bits, pages 4 on
// the user's data.

#include <array>
#include <cstddef>
#include <cstdint>

namespace rfid::sim {

using UltralightPage = std::array<std::uint8_t, 4>;
// What READ returns: the page asked for and the three after it.
using UltralightReadData = std::array<std::uint8_t, 16>;

// How the card took a command. On anything but Done the card answers a NAK and its dialogue
// with the reader is over.
enum class UltralightAnswer {
    Done,
    NoSuchPage,  // beyond the card's last page
    ReadOnly,    // a UID page, or a page its lock bit has locked
    Protected,   // a read of a page that the password guards
};

class UltralightCommands {
public:
    virtual ~UltralightCommands() = default;

    // 16 for the Ultralight, more for the larger cards of the kind.
    virtual std::size_t pageCount() const = 0;

    // Pages `page` to `page`+3, going on with page 0 after the last.
    virtual UltralightAnswer read(std::size_t page, UltralightReadData& data) = 0;
    virtual UltralightAnswer write(std::size_t page, const UltralightPage& data) = 0;
};

}  // namespace rfid::sim
