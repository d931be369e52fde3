#pragma once
// What the identity card answers beyond an ordinary Type B card, as the reader's identity-card
// commands ask for it: its eight-byte card number and its eight-byte file identifier.

#include <array>
#include <cstdint>

namespace rfid::sim {

using IdentityBytes = std::array<std::uint8_t, 8>;

class IdentityCardCommands {
public:
    virtual const IdentityBytes& cardNumber() const = 0;
    virtual const IdentityBytes& fileIdentifier() const = 0;

protected:
    ~IdentityCardCommands() = default;
};

}  // namespace rfid::sim
