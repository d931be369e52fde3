#include "sim/cards/ultralight.h"

#include <algorithm>

namespace rfid::sim {
namespace {

constexpr std::size_t kLockPage = 2;
constexpr std::size_t kOtpPage = 3;
// The pages that the two static lock bytes cover.
constexpr std::size_t kLockedByLockBytes = 16;

// Lock byte 0.
constexpr std::uint8_t kBlockOtp = 0x01;        // freezes kLockOtp
constexpr std::uint8_t kBlockPages4To9 = 0x02;  // freezes the lock bits of pages 4-9
constexpr std::uint8_t kBlockPages10To15 = 0x04;
constexpr std::uint8_t kLockOtp = 0x08;

// Bit `bit` of a page's bytes, byte 0 first, each from its least significant bit.
bool bitSet(const UltralightPage& page, std::size_t bit) {
    return ((page[bit / 8] >> (bit % 8)) & 1) != 0;
}

Bytes uidOf(const std::vector<UltralightPage>& memory) {
    const UltralightPage& p0 = memory.at(0);
    const UltralightPage& p1 = memory.at(1);
    return {p0[0], p0[1], p0[2], p1[0], p1[1], p1[2], p1[3]};
}

}  // namespace

UltralightCard::UltralightCard(std::vector<UltralightPage> memory)
    : Iso14443ACard(uidOf(memory)), memory_(std::move(memory)), ntag_(ntagLayout(memory_.size())) {}

std::string_view UltralightCard::family() const {
    return "ultralight";
}

UltralightAnswer UltralightCard::refuse(UltralightAnswer answer) {
    release();
    return answer;
}

bool UltralightCard::locked(std::size_t page) const {
    const std::uint8_t lock0 = memory_[kLockPage][2];
    const std::uint8_t lock1 = memory_[kLockPage][3];
    if (page < kOtpPage) {
        return true;
    }
    if (page == kOtpPage) {
        return (lock0 & kLockOtp) != 0;
    }
    if (page < 8) {
        return ((lock0 >> page) & 1) != 0;
    }
    if (page < kLockedByLockBytes) {
        return ((lock1 >> (page - 8)) & 1) != 0;
    }
    if (!ntag_) {
        return false;
    }
    if (const std::optional<std::size_t> bit = ntag_->lockBitOf(page)) {
        return bitSet(memory_[ntag_->dynamicLockPage], *bit);
    }
    if (page == ntag_->cfg0Page() || page == ntag_->cfg1Page()) {
        return (memory_[ntag_->cfg1Page()][kAccessByte] & kAccessCfgLck) != 0;
    }
    return false;
}

bool UltralightCard::guarded(std::size_t page, bool reading) const {
    if (!ntag_ || page < memory_[ntag_->cfg0Page()][kAuth0Byte]) {
        return false;
    }
    return !reading || (memory_[ntag_->cfg1Page()][kAccessByte] & kAccessProt) != 0;
}

void UltralightCard::writeDynamicLockBytes(const UltralightPage& data) {
    UltralightPage& stored = memory_[ntag_->dynamicLockPage];
    // Block-locking bit n freezes lock bits 2n and 2n+1 as they are; RFUI bits stay 0.
    const UltralightPage before = stored;
    for (std::size_t bit = 0; bit < ntag_->lockBits; ++bit) {
        if (bitSet(data, bit) && !bitSet(before, 16 + bit / 2)) {
            stored[bit / 8] = static_cast<std::uint8_t>(stored[bit / 8] | 1u << (bit % 8));
        }
    }
    const std::size_t blockLockBits = (ntag_->lockBits + 1) / 2;
    stored[2] = static_cast<std::uint8_t>(stored[2] | (data[2] & ((1u << blockLockBits) - 1)));
}

void UltralightCard::writeLockBytes(std::uint8_t lock0, std::uint8_t lock1) {
    std::uint8_t& stored0 = memory_[kLockPage][2];
    std::uint8_t& stored1 = memory_[kLockPage][3];
    // Lock bits whose block-locking bit is set keep their value; the rest can only be set.
    std::uint8_t frozen0 = 0;
    std::uint8_t frozen1 = 0;
    if ((stored0 & kBlockOtp) != 0) {
        frozen0 |= kLockOtp;
    }
    if ((stored0 & kBlockPages4To9) != 0) {
        frozen0 |= 0xF0;
        frozen1 |= 0x03;
    }
    if ((stored0 & kBlockPages10To15) != 0) {
        frozen1 |= 0xFC;
    }
    stored0 = static_cast<std::uint8_t>(stored0 | (lock0 & ~frozen0));
    stored1 = static_cast<std::uint8_t>(stored1 | (lock1 & ~frozen1));
}

UltralightAnswer UltralightCard::read(std::size_t page, UltralightReadData& data) {
    if (page >= memory_.size()) {
        return refuse(UltralightAnswer::NoSuchPage);
    }
    if (guarded(page, true)) {
        return refuse(UltralightAnswer::Protected);
    }
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t at = (page + i) % memory_.size();
        // PWD and PACK are written, never read back.
        const bool secret = ntag_ && (at == ntag_->pwdPage() || at == ntag_->packPage());
        const UltralightPage from = secret ? UltralightPage{} : memory_[at];
        std::copy(from.begin(), from.end(), data.begin() + static_cast<std::ptrdiff_t>(4 * i));
    }
    return UltralightAnswer::Done;
}

UltralightAnswer UltralightCard::write(std::size_t page, const UltralightPage& data) {
    if (page >= memory_.size()) {
        return refuse(UltralightAnswer::NoSuchPage);
    }
    if (guarded(page, false)) {
        return refuse(UltralightAnswer::ReadOnly);
    }
    if (ntag_ && page == ntag_->dynamicLockPage) {
        writeDynamicLockBytes(data);
        return UltralightAnswer::Done;
    }
    if (page == kLockPage) {
        // Only the lock bytes take a write; the check byte and the internal byte stay.
        writeLockBytes(data[2], data[3]);
        return UltralightAnswer::Done;
    }
    if (locked(page)) {
        return refuse(UltralightAnswer::ReadOnly);
    }
    UltralightPage& stored = memory_[page];
    if (page == kOtpPage) {
        for (std::size_t i = 0; i < stored.size(); ++i) {
            stored[i] = static_cast<std::uint8_t>(stored[i] | data[i]);
        }
        return UltralightAnswer::Done;
    }
    stored = data;
    return UltralightAnswer::Done;
}

}  // namespace rfid::sim
