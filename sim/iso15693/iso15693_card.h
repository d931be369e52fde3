#pragma once
// A vicinity tag as the ISO15693 air interface sees it: an 8-byte UID, blocks of a fixed size
// each with a lock bit, AFI and DSFID each with a lock bit, and an IC reference. The interface
// resolves addressing and request flags; the tag answers each command on its memory.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "sim/card_model.h"
#include "sim/reply.h"

namespace rfid::sim {

// What a tag answers, the ISO15693 error codes as the reader reports them.
enum class TagAnswer : std::uint8_t {
    Ok = 0x00,
    NoSuchBlock = kCodeNoSuchBlock,
    Locked = kCodeLocked,
    LockFailed = kCodeLockFailed,
};

class Iso15693Card : public CardModel {
public:
    // Most significant byte first (E0, the manufacturer code, the serial): the order in which
    // the UID is printed. The air interface carries it least significant byte first.
    using Uid = std::array<std::uint8_t, 8>;

    virtual const Uid& uid() const = 0;
    // Named by its UID as printed, E0 first.
    Bytes identifier() const override { return Bytes(uid().begin(), uid().end()); }
    virtual std::size_t blockCount() const = 0;
    virtual std::size_t blockSize() const = 0;
    virtual std::uint8_t afi() const = 0;
    virtual std::uint8_t dsfid() const = 0;
    virtual std::uint8_t icReference() const = 0;
    virtual bool blockLocked(std::size_t block) const = 0;

    // Appends the block's bytes to `out`.
    virtual TagAnswer readBlock(std::size_t block, Bytes& out) const = 0;
    // `data` holds blockSize() bytes.
    virtual TagAnswer writeBlock(std::size_t block, std::span<const std::uint8_t> data) = 0;
    virtual TagAnswer lockBlock(std::size_t block) = 0;
    virtual TagAnswer writeAfi(std::uint8_t afi) = 0;
    virtual TagAnswer lockAfi() = 0;
    virtual TagAnswer writeDsfid(std::uint8_t dsfid) = 0;
    virtual TagAnswer lockDsfid() = 0;
};

}  // namespace rfid::sim
