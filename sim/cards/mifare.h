#pragma once
// Simulated Mifare Classic cards: S50 (1 KB, 16 sectors of 4 blocks) and S70 (4 KB, 32 sectors
// of 4 blocks, then 8 of 16). Block 0 holds the UID (4 bytes with its check byte BCC, the XOR
// of the UID bytes, or 7 bytes without one), SAK, ATQA and manufacturer bytes, and cannot be
// written. Each sector is guarded by
// the keys and access conditions of its trailer; a fresh card has keys FF FF FF FF FF FF,
// access bytes FF 07 80 69 and zeros in its data blocks. The field description keys are in
// sim/README.md.

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <vector>

#include "sim/iso14443a/iso14443a_card.h"
#include "sim/iso14443a/mifare_classic_commands.h"

namespace rfid::sim {

class MifareCard final : public Iso14443ACard, public MifareClassicCommands {
public:
    enum class Type { S50, S70 };

    // `memory` holds every block of the type, block 0 included; the UID is its first `uidSize`
    // bytes (4 or 7).
    MifareCard(Type type, std::size_t uidSize, std::vector<MifareBlock> memory);

    std::string_view family() const override;
    MifareClassicCommands* mifareClassic() override { return this; }

    std::size_t blockCount() const override { return memory_.size(); }
    MifareAnswer authenticate(std::size_t block, KeyType type, const MifareKey& key) override;
    MifareAnswer read(std::size_t block, MifareBlock& data) override;
    MifareAnswer write(std::size_t block, const MifareBlock& data) override;
    MifareAnswer changeValue(std::size_t block, ValueOperation operation, std::int32_t operand,
                             std::int32_t& result) override;

private:
    struct Authentication {
        std::size_t sector = 0;
        KeyType key = KeyType::A;
    };

    void dialogueEnded() override { authenticated_.reset(); }

    // Ends the dialogue, as the card's NAK does.
    MifareAnswer refuse(MifareAnswer answer);
    // Whether the last authentication covers `block`.
    bool reaches(std::size_t block) const;
    // The access code of the group that holds `block`; the sector is authenticated, so its
    // trailer's access bytes are sound.
    std::uint8_t accessCode(std::size_t block) const;
    bool isTrailer(std::size_t block) const;

    Type type_;
    std::vector<MifareBlock> memory_;
    std::optional<Authentication> authenticated_;
};

// The field description's factories, registered as "mifare-s50" and "mifare-s70".
std::unique_ptr<CardModel> makeMifareS50(const nlohmann::json& card);
std::unique_ptr<CardModel> makeMifareS70(const nlohmann::json& card);

}  // namespace rfid::sim
