#include "cards/ultralight/card_description.h"

#include <algorithm>

#include "cards/common/ndef.h"
#include "cards/common/ranges.h"
#include "link/hex_text.h"

namespace rfid::ultralight {
namespace {

constexpr int kLockPage = 2;
constexpr int kOtpPage = 3;
constexpr int kFirstDataPage = 4;
// The pages the two lock bytes of page 2 cover.
constexpr int kStaticLockPages = 16;
// Page 3 of an NDEF-formatted card starts with this byte.
constexpr std::uint8_t kCapabilityMagic = 0xE1;

struct LockBytes {
    std::uint8_t lock0 = 0;
    std::uint8_t lock1 = 0;
};

std::optional<LockBytes> lockBytes(const cards::CardImage& image) {
    if (image.shape.units <= kLockPage || !image.known(kLockPage)) {
        return std::nullopt;
    }
    const std::vector<std::uint8_t> page = image.unitBytes(kLockPage);
    return LockBytes{page[2], page[3]};
}

bool lockBit(const LockBytes& lock, int page) {
    if (page == kOtpPage) {
        return (lock.lock0 & 0x08) != 0;
    }
    if (page < 8) {
        return ((lock.lock0 >> page) & 1) != 0;
    }
    return ((lock.lock1 >> (page - 8)) & 1) != 0;
}

std::string spaced(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    for (const std::uint8_t byte : bytes) {
        text += (text.empty() ? "" : " ") + hexByte(byte);
    }
    return text;
}

}  // namespace

std::vector<std::string> ndefLines(const cards::CardImage& image) {
    if (image.shape.units <= kOtpPage || !image.known(kOtpPage)) {
        return {};
    }
    const std::vector<std::uint8_t> cc = image.unitBytes(kOtpPage);
    if (cc[0] != kCapabilityMagic) {
        return {"no NFC capability container in page 03"};
    }
    std::vector<std::uint8_t> area;
    const int areaPages = std::min<int>(image.shape.units - kFirstDataPage, cc[2] * 8 / 4);
    for (int page = kFirstDataPage; page < kFirstDataPage + areaPages; ++page) {
        if (!image.known(page)) {
            break;
        }
        const std::vector<std::uint8_t> bytes = image.unitBytes(page);
        area.insert(area.end(), bytes.begin(), bytes.end());
    }
    std::vector<std::string> lines = {
        "NDEF: version " + std::to_string(cc[1] >> 4) + "." + std::to_string(cc[1] & 0x0F) +
        ", data area " + std::to_string(cc[2] * 8) + " bytes, " +
        ((cc[3] & 0xF0) == 0 ? "readable" : "read access " + hexByte(cc[3] >> 4)) + ", " +
        ((cc[3] & 0x0F) == 0 ? "writable" : "read-only")};
    for (std::string& line : cards::describeNdefArea(area)) {
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<int> lockedPages(const cards::CardImage& image) {
    std::vector<int> pages;
    const std::optional<LockBytes> lock = lockBytes(image);
    if (!lock) {
        return pages;
    }
    for (int page = kOtpPage; page < std::min(kStaticLockPages, image.shape.units); ++page) {
        if (lockBit(*lock, page)) {
            pages.push_back(page);
        }
    }
    return pages;
}

std::string pageMeaning(const cards::CardImage& image, int page) {
    switch (page) {
        case 0:
            return "serial number 0-2, check byte";
        case 1:
            return "serial number 3-6";
        case kLockPage:
            return "check byte, internal, lock bytes";
        default:
            break;
    }
    const std::vector<int> locked = lockedPages(image);
    const bool readOnly = std::find(locked.begin(), locked.end(), page) != locked.end();
    return std::string(page == kOtpPage ? "OTP" : "data") + (readOnly ? ", read-only" : "");
}

std::vector<std::string> describeCard(const cards::CardImage& image) {
    std::vector<std::string> lines;
    if (const std::optional<LockBytes> lock = lockBytes(image)) {
        const std::vector<int> locked = lockedPages(image);
        std::vector<int> readOnly = {0, 1};
        readOnly.insert(readOnly.end(), locked.begin(), locked.end());
        lines.push_back("lock bytes " + hexByte(lock->lock0) + " " + hexByte(lock->lock1) +
                        ": read-only " + cards::ranges("page", readOnly));
        std::vector<std::string> frozen;
        if ((lock->lock0 & 0x01) != 0) {
            frozen.push_back("the lock bit of page 03");
        }
        if ((lock->lock0 & 0x02) != 0) {
            frozen.push_back("the lock bits of pages 04-09");
        }
        if ((lock->lock0 & 0x04) != 0) {
            frozen.push_back("the lock bits of pages 0A-0F");
        }
        std::string line = "frozen: ";
        for (std::size_t i = 0; i < frozen.size(); ++i) {
            line += (i == 0 ? "" : ", ") + frozen[i];
        }
        lines.push_back(frozen.empty() ? "frozen: no lock bits" : line);
    }
    if (image.shape.units > kOtpPage && image.known(kOtpPage)) {
        const std::vector<std::uint8_t> otp = image.unitBytes(kOtpPage);
        int set = 0;
        for (const std::uint8_t byte : otp) {
            for (int bit = 0; bit < 8; ++bit) {
                set += (byte >> bit) & 1;
            }
        }
        lines.push_back("OTP " + spaced(otp) + ": " + std::to_string(set) + " of 32 bits set");
    }
    for (std::string& line : ndefLines(image)) {
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace rfid::ultralight
