#include "link/serial_hand_off.h"

#include <algorithm>
#include <utility>

namespace rfid {
namespace {

constexpr std::size_t kMostAllowance = SerialHandOff::kWaitingLimit * kSerialBlockLimit;

}  // namespace

bool SerialHandOff::put(SerialBlock block, std::int64_t nowMs) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (lastPutMs_ && nowMs > *lastPutMs_) {
        const auto earned =
            static_cast<std::uint64_t>(nowMs - *lastPutMs_) * kBytesPerSecond / 1000;
        allowance_ =
            static_cast<std::size_t>(std::min<std::uint64_t>(kMostAllowance, allowance_ + earned));
    }
    if (!lastPutMs_ || nowMs > *lastPutMs_) {
        lastPutMs_ = nowMs;
    }
    bytesPut_ += block.size();
    if (waiting_.size() < kWaitingLimit && block.size() <= allowance_) {
        allowance_ -= block.size();
        waiting_.push_back({std::move(block), gap_});
        gap_ = false;
    } else {
        droppedBytes_ += block.size();
        gap_ = true;
    }
    return !std::exchange(told_, true);
}

SerialHandOff::Taken SerialHandOff::take() {
    const std::lock_guard<std::mutex> lock(mutex_);
    Taken taken;
    taken.blocks.swap(waiting_);
    taken.droppedBytes = std::exchange(droppedBytes_, 0);
    told_ = false;
    return taken;
}

std::uint64_t SerialHandOff::bytesPut() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return bytesPut_;
}

std::size_t SerialHandOff::waitingBlocks() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return waiting_.size();
}

void SerialHandOff::restart() {
    const std::lock_guard<std::mutex> lock(mutex_);
    waiting_.clear();
    droppedBytes_ = 0;
    bytesPut_ = 0;
    gap_ = false;
    told_ = false;
    allowance_ = kMostAllowance;
    lastPutMs_.reset();
}

}  // namespace rfid
