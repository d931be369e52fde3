#include "sim/cards/ntag_memory.h"

namespace rfid::sim {
namespace {

constexpr std::size_t kFirstDynamicPage = 16;
// The dynamic lock page and the four configuration pages close the memory.
constexpr std::size_t kPagesAfterUserMemory = 5;

}  // namespace

std::optional<std::size_t> NtagLayout::lockBitOf(std::size_t page) const {
    if (page < kFirstDynamicPage || page >= dynamicLockPage) {
        return std::nullopt;
    }
    return (page - kFirstDynamicPage) / pagesPerLockBit;
}

std::optional<NtagLayout> ntagLayout(std::size_t pageCount) {
    std::size_t perBit = 0;
    switch (pageCount) {
        case 45:  // NTAG213
            perBit = 2;
            break;
        case 135:  // NTAG215
        case 231:  // NTAG216
            perBit = 16;
            break;
        default:
            return std::nullopt;
    }
    NtagLayout layout;
    layout.dynamicLockPage = pageCount - kPagesAfterUserMemory;
    layout.pagesPerLockBit = perBit;
    layout.lockBits = (layout.dynamicLockPage - kFirstDynamicPage + perBit - 1) / perBit;
    return layout;
}

}  // namespace rfid::sim
