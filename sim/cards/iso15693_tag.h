#pragma once
// Simulated ISO15693 tags: a plain memory tag of 28 blocks of 4 bytes by default (up to 256
// blocks, of 1 to 32 bytes), as common tags are. Lock bits only ever get set: a locked block,
// AFI or DSFID refuses writes and a second lock. The field description keys are in
// sim/README.md.

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "sim/iso15693/iso15693_card.h"

namespace rfid::sim {

struct Iso15693Memory {
    Iso15693Card::Uid uid{};
    std::size_t blockSize = 4;
    std::vector<Bytes> blocks;
    std::vector<bool> blockLocks;
    std::uint8_t afi = 0x00;
    std::uint8_t dsfid = 0x00;
    bool afiLocked = false;
    bool dsfidLocked = false;
    std::uint8_t icReference = 0x01;
};

class Iso15693Tag final : public Iso15693Card {
public:
    explicit Iso15693Tag(Iso15693Memory memory);

    std::string_view family() const override;
    const Uid& uid() const override { return memory_.uid; }
    std::size_t blockCount() const override { return memory_.blocks.size(); }
    std::size_t blockSize() const override { return memory_.blockSize; }
    std::uint8_t afi() const override { return memory_.afi; }
    std::uint8_t dsfid() const override { return memory_.dsfid; }
    std::uint8_t icReference() const override { return memory_.icReference; }
    bool blockLocked(std::size_t block) const override;

    TagAnswer readBlock(std::size_t block, Bytes& out) const override;
    TagAnswer writeBlock(std::size_t block, std::span<const std::uint8_t> data) override;
    TagAnswer lockBlock(std::size_t block) override;
    TagAnswer writeAfi(std::uint8_t afi) override;
    TagAnswer lockAfi() override;
    TagAnswer writeDsfid(std::uint8_t dsfid) override;
    TagAnswer lockDsfid() override;

private:
    Iso15693Memory memory_;
};

// The field description's factory, registered as "iso15693".
std::unique_ptr<CardModel> makeIso15693Tag(const nlohmann::json& card);

}  // namespace rfid::sim
