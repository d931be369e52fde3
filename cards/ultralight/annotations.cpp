#include "cards/ultralight/annotations.h"

#include <algorithm>
#include <array>

#include "cards/common/image_lines.h"
#include "cards/common/unit_label.h"
#include "cards/ultralight/card_description.h"
#include "link/hex_text.h"

namespace rfid::ultralight {
namespace {

constexpr int kLockPage = 2;
constexpr int kOtpPage = 3;
constexpr std::uint8_t kCapabilityMagic = 0xE1;

// The NTAG21x keep their dynamic lock bytes and configuration in their last five pages.
struct ConfigurationPages {
    int pages;  // the card's
    int first;  // the dynamic lock bytes' page
};
constexpr std::array<ConfigurationPages, 3> kConfiguration{{{45, 40}, {135, 130}, {231, 226}}};
constexpr std::array<const char*, 5> kConfigurationWords{
    "dynamic lock bytes: lock the user pages from 16 on",
    "configuration CFG0: mirror, AUTH0 (the first page the password protects)",
    "configuration CFG1: ACCESS (password protection of reads, attempts)",
    "PWD: the 32-bit password (reads as 00 00 00 00)",
    "PACK: the password acknowledge, RFUI",
};

using cards::pageLabel;

// Lock byte 0, bit by bit.
std::string bitWords(int bit) {
    switch (bit) {
        case 0:
            return "BL-OTP (freezes the lock bit of page 03)";
        case 1:
            return "BL 9-4 (freezes the lock bits of pages 04-09)";
        case 2:
            return "BL 15-10 (freezes the lock bits of pages 10-15)";
        case 3:
            return "L-OTP (page 03 read-only)";
        default:
            return "L-" + std::to_string(bit) + " (page " + pageLabel(bit) + " read-only)";
    }
}

std::string knownText(const cards::CardImage& image, int page) {
    return cards::unitLine(image.unit(page), true);
}

}  // namespace

std::string lockBytesWords(std::uint8_t lock0, std::uint8_t lock1) {
    std::string set;
    for (int bit = 0; bit < 8; ++bit) {
        if ((lock0 >> bit) & 1) {
            set += (set.empty() ? "" : ", ") + bitWords(bit);
        }
    }
    for (int bit = 0; bit < 8; ++bit) {
        if ((lock1 >> bit) & 1) {
            set += (set.empty() ? "" : ", ") + std::string("L-") + std::to_string(8 + bit) +
                   " (page " + pageLabel(8 + bit) + " read-only)";
        }
    }
    return "lock bytes " + hexByte(lock0) + " " + hexByte(lock1) + ": " +
           (set.empty() ? "no lock bit set, pages 03-15 can be written" : set);
}

cards::ImageAnnotations annotateImage(const cards::CardImage& image) {
    cards::ImageAnnotations annotations;
    const std::vector<int> locked = lockedPages(image);
    const auto configuration =
        std::find_if(kConfiguration.begin(), kConfiguration.end(),
                     [&](const ConfigurationPages& c) { return c.pages == image.shape.units; });
    for (int page = 0; page < image.shape.units; ++page) {
        annotations.unitLabels.push_back(cards::unitLabel(image.shape, page));
        const bool known = image.known(page);
        const bool readOnly = std::find(locked.begin(), locked.end(), page) != locked.end();
        const std::string lockMark = readOnly ? ", read-only (its lock bit is set)" : "";
        if (page == 0 || page == 1) {
            annotations.units.push_back({"serial", pageMeaning(image, page) + ", read-only"});
        } else if (page == kLockPage) {
            const std::vector<std::uint8_t> bytes = image.unitBytes(page);
            annotations.units.push_back(
                {"lock", known
                             ? "check byte, internal byte; " + lockBytesWords(bytes[2], bytes[3])
                             : "check byte, internal byte, lock bytes: " + knownText(image, page)});
        } else if (page == kOtpPage) {
            const std::vector<std::uint8_t> bytes = image.unitBytes(page);
            if (known && bytes[0] == kCapabilityMagic) {
                annotations.units.push_back(
                    {"capability container",
                     "NFC capability container (kept in the OTP bits): version " +
                         std::to_string(bytes[1] >> 4) + "." + std::to_string(bytes[1] & 0x0F) +
                         ", data area " + std::to_string(8 * bytes[2]) + " bytes, access " +
                         hexByte(bytes[3]) + lockMark});
            } else {
                annotations.units.push_back(
                    {"otp", "OTP bits, each only ever set" + lockMark +
                                (known ? "" : ": " + knownText(image, page))});
            }
        } else if (configuration != kConfiguration.end() && page >= configuration->first) {
            const std::size_t at = static_cast<std::size_t>(page - configuration->first);
            annotations.units.push_back(
                {at == 0 ? "lock" : "configuration", kConfigurationWords[at]});
        } else {
            annotations.units.push_back(
                {"user", std::string(known ? "user memory" : "not read") + lockMark});
        }
    }
    if (!image.uid.empty()) {
        annotations.cardLines.push_back("UID " + spacedHex(image.uid));
    }
    annotations.cardLines.push_back(image.shape.label);
    if (image.shape.units > kLockPage && image.known(kLockPage)) {
        std::vector<int> readOnly = {0, 1};
        readOnly.insert(readOnly.end(), locked.begin(), locked.end());
        annotations.cardLines.push_back("read-only: " + cards::unitRanges(image.shape, readOnly));
    }
    annotations.ndefLines = ndefLines(image);
    return annotations;
}

}  // namespace rfid::ultralight
