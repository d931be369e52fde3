#pragma once
// Simulated Ultralight cards: 16 pages of 4 bytes, or the NTAG213, 215 and 216 with their
// dynamic lock and configuration pages (ntag_memory.h). Pages 0-2 hold the 7-byte UID and its two
// check bytes (BCC0 = 88 ^ UID0 ^ UID1 ^ UID2 in page 0, BCC1 = UID3 ^ ... ^ UID6 in page 2) and
// cannot be written, except the two lock bytes at the end of page 2; page 3 holds one-time-
// programmable bits. Lock bits, block-locking bits and OTP bits can only be set: a write ORs
// them in. Lock byte 0: bit 0 freezes bit 3, bit 1 freezes the lock bits of pages 4-9, bit 2
// those of pages 10-15, bit 3 locks page 3, bits 4-7 lock pages 4-7; lock byte 1: bit n locks
// page 8 + n. On the NTAG cards the dynamic lock bits are set and frozen alike; a CFGLCK bit
// freezes CFG0 and CFG1; PWD and PACK take writes and read as zeros. The reader has no command
// to give a password, so a page from AUTH0 on refuses every write (and, with PROT, every read
// that starts there). The field description keys are in sim/README.md.

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <vector>

#include "sim/cards/ntag_memory.h"
#include "sim/iso14443a/iso14443a_card.h"
#include "sim/iso14443a/ultralight_commands.h"

namespace rfid::sim {

class UltralightCard final : public Iso14443ACard, public UltralightCommands {
public:
    // `memory` holds every page, pages 0-2 included; the UID is taken from them.
    explicit UltralightCard(std::vector<UltralightPage> memory);

    std::string_view family() const override;
    UltralightCommands* ultralight() override { return this; }

    std::size_t pageCount() const override { return memory_.size(); }
    UltralightAnswer read(std::size_t page, UltralightReadData& data) override;
    UltralightAnswer write(std::size_t page, const UltralightPage& data) override;

private:
    // Ends the dialogue, as the card's NAK does.
    UltralightAnswer refuse(UltralightAnswer answer);
    bool locked(std::size_t page) const;
    // A page AUTH0 guards against `reading` or writing, which no password can open here.
    bool guarded(std::size_t page, bool reading) const;
    void writeLockBytes(std::uint8_t lock0, std::uint8_t lock1);
    void writeDynamicLockBytes(const UltralightPage& data);

    std::vector<UltralightPage> memory_;
    std::optional<NtagLayout> ntag_;
};

// The field description's factory, registered as "ultralight".
std::unique_ptr<CardModel> makeUltralight(const nlohmann::json& card);

}  // namespace rfid::sim
