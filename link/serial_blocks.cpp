#include "link/serial_blocks.h"

#include <algorithm>
#include <utility>

namespace rfid {

SerialBlocks::SerialBlocks(Deliver deliver) : deliver_(std::move(deliver)) {
    block_.reserve(kSerialBlockLimit);
}

void SerialBlocks::add(const std::uint8_t* bytes, std::size_t count, std::int64_t nowMs) {
    if (count == 0) {
        return;
    }
    // The reader may have been late to look: a gap it missed still ends the block.
    idle(nowMs);
    while (count > 0) {
        const std::size_t taken = std::min(count, kSerialBlockLimit - block_.size());
        block_.insert(block_.end(), bytes, bytes + taken);
        bytes += taken;
        count -= taken;
        if (block_.size() == kSerialBlockLimit) {
            deliverBlock();
        }
    }
    lastByteMs_ = nowMs;
}

void SerialBlocks::idle(std::int64_t nowMs) {
    if (!block_.empty() && nowMs - lastByteMs_ >= kSerialIdleMs) {
        deliverBlock();
    }
}

void SerialBlocks::flush() {
    if (!block_.empty()) {
        deliverBlock();
    }
}

std::optional<std::int64_t> SerialBlocks::dueMs() const {
    if (block_.empty()) {
        return std::nullopt;
    }
    return lastByteMs_ + kSerialIdleMs;
}

void SerialBlocks::deliverBlock() {
    SerialBlock block;
    block.reserve(kSerialBlockLimit);
    block.swap(block_);
    deliver_(std::move(block));
}

}  // namespace rfid
