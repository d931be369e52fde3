#include "cards/ultralight/ntag_pages.h"

#include <algorithm>
#include <cstdint>

namespace rfid::ultralight {
namespace {

constexpr int kFirstDynamicPage = 16;
// The dynamic lock page and the four configuration pages end the card.
constexpr int kClosingPages = 5;

}  // namespace

int NtagPages::firstLockedBy(int bit) const {
    return kFirstDynamicPage + bit * pagesPerLockBit;
}

int NtagPages::lastLockedBy(int bit) const {
    return std::min(firstLockedBy(bit + 1), dynamicLock) - 1;
}

std::optional<NtagPages> ntagPages(int pageCount) {
    NtagPages ntag;
    if (pageCount == 45) {
        ntag.pagesPerLockBit = 2;
    } else if (pageCount == 135 || pageCount == 231) {
        ntag.pagesPerLockBit = 16;
    } else {
        return std::nullopt;
    }
    ntag.dynamicLock = pageCount - kClosingPages;
    ntag.lockBits =
        (ntag.dynamicLock - kFirstDynamicPage + ntag.pagesPerLockBit - 1) / ntag.pagesPerLockBit;
    return ntag;
}

std::vector<int> dynamicLockedPages(const NtagPages& ntag,
                                    const std::vector<std::uint8_t>& lockBytes) {
    std::vector<int> pages;
    for (int bit = 0; bit < ntag.lockBits; ++bit) {
        if (((lockBytes.at(static_cast<std::size_t>(bit / 8)) >> (bit % 8)) & 1) == 0) {
            continue;
        }
        for (int page = ntag.firstLockedBy(bit); page <= ntag.lastLockedBy(bit); ++page) {
            pages.push_back(page);
        }
    }
    return pages;
}

}  // namespace rfid::ultralight
