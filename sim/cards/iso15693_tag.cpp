/*
 * Keeps a tag's memory and applies reads, writes and locks to it. Block commands check the block
 * number before touching the vectors; writes and locks then check the lock bit and change memory
 * last, so a refused command leaves the tag as it was.
 */
#include "sim/cards/iso15693_tag.h"

#include <algorithm>

namespace rfid::sim {

// Gives every block exactly one lock bit, missing ones unlocked. The other methods rely on this
// when they index both vectors after checking only the block count.
Iso15693Tag::Iso15693Tag(Iso15693Memory memory) : memory_(std::move(memory)) {
    memory_.blockLocks.resize(memory_.blocks.size(), false);
}

std::string_view Iso15693Tag::family() const {
    return "iso15693";
}

// A block past the end counts as unlocked.
bool Iso15693Tag::blockLocked(std::size_t block) const {
    return block < memory_.blockLocks.size() && memory_.blockLocks[block];
}

TagAnswer Iso15693Tag::readBlock(std::size_t block, Bytes& out) const {
    if (block >= memory_.blocks.size()) {
        return TagAnswer::NoSuchBlock;
    }
    // Appends, so successive calls can collect several blocks in one buffer.
    out.insert(out.end(), memory_.blocks[block].begin(), memory_.blocks[block].end());
    return TagAnswer::Ok;
}

TagAnswer Iso15693Tag::writeBlock(std::size_t block, std::span<const std::uint8_t> data) {
    if (block >= memory_.blocks.size()) {
        return TagAnswer::NoSuchBlock;
    }
    if (memory_.blockLocks[block]) {
        return TagAnswer::Locked;
    }
    // The length comes from `data`, which must not exceed the block size.
    std::copy(data.begin(), data.end(), memory_.blocks[block].begin());
    return TagAnswer::Ok;
}

TagAnswer Iso15693Tag::lockBlock(std::size_t block) {
    if (block >= memory_.blocks.size()) {
        return TagAnswer::NoSuchBlock;
    }
    if (memory_.blockLocks[block]) {
        // Locking twice is LockFailed, whereas writing to a locked block is Locked.
        return TagAnswer::LockFailed;
    }
    memory_.blockLocks[block] = true;
    return TagAnswer::Ok;
}

TagAnswer Iso15693Tag::writeAfi(std::uint8_t afi) {
    if (memory_.afiLocked) {
        return TagAnswer::Locked;
    }
    memory_.afi = afi;
    return TagAnswer::Ok;
}

TagAnswer Iso15693Tag::lockAfi() {
    if (memory_.afiLocked) {
        return TagAnswer::LockFailed;
    }
    memory_.afiLocked = true;
    return TagAnswer::Ok;
}

TagAnswer Iso15693Tag::writeDsfid(std::uint8_t dsfid) {
    if (memory_.dsfidLocked) {
        return TagAnswer::Locked;
    }
    memory_.dsfid = dsfid;
    return TagAnswer::Ok;
}

TagAnswer Iso15693Tag::lockDsfid() {
    if (memory_.dsfidLocked) {
        return TagAnswer::LockFailed;
    }
    memory_.dsfidLocked = true;
    return TagAnswer::Ok;
}

}  // namespace rfid::sim
