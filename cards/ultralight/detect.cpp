#include "cards/ultralight/detect.h"

#include <algorithm>
#include <array>

#include "cards/ultralight/ultralight_commands.h"
#include "link/hex_text.h"
#include "link/reply.h"

namespace rfid::ultralight {
namespace {

struct Kind {
    const char* name;
    int pages;
    std::uint8_t dataAreaCode;  // the capability container's size byte: data area / 8
};

// The sizes the reader's reads can tell apart, smallest first.
constexpr std::array<Kind, 4> kKinds{{
    {"Ultralight", 16, 0x06},
    {"NTAG213", 45, 0x12},
    {"NTAG215", 135, 0x3E},
    {"NTAG216", 231, 0x6D},
}};
constexpr std::size_t kPageData = 16;  // four pages a read
constexpr std::size_t kUidBytes = 7;
constexpr std::uint8_t kCapabilityMagic = 0xE1;

std::string hexPages(const std::vector<std::uint8_t>& data, std::size_t page) {
    return spacedHex(
        std::vector<std::uint8_t>(data.begin() + static_cast<std::ptrdiff_t>(4 * page),
                                  data.begin() + static_cast<std::ptrdiff_t>(4 * page + 4)));
}

}  // namespace

std::optional<cards::DetectedCard> detectCard(cards::CardLink& link,
                                              const std::vector<std::uint8_t>& uid, bool wakeUp) {
    if (link.tell(readPages({wakeUp, "00"})) != Outcome::Success) {
        return std::nullopt;
    }
    const std::vector<std::uint8_t> data = hexToBytes(replyDataToCheck(link.reply(), 0));
    if (data.size() != kPageData + kUidBytes ||
        !std::equal(uid.begin(), uid.end(), data.begin() + kPageData, data.end())) {
        return std::nullopt;
    }
    cards::DetectedCard card;
    card.family = "ultralight";
    card.uid = uid;
    card.uidText = spacedHex(uid);
    card.facts = {{"lock bytes", hexByte(data[10]) + " " + hexByte(data[11])}};
    const bool container = data[12] == kCapabilityMagic;
    card.facts.push_back(
        {"capability container", container ? hexPages(data, 3) + " (NDEF version " +
                                                 std::to_string(data[13] >> 4) + "." +
                                                 std::to_string(data[13] & 0x0F) + ", data area " +
                                                 std::to_string(8 * data[14]) + " bytes)"
                                           : "none (page 03 holds " + hexPages(data, 3) + ")"});

    const Kind* found = nullptr;
    for (const Kind& kind : kKinds) {
        const Outcome outcome = link.tell(readPages({wakeUp, std::to_string(kind.pages)}));
        if (outcome == Outcome::Failure && chars(link.reply(), 9, 10) == "93") {
            found = &kind;
            break;
        }
        if (outcome != Outcome::Success) {
            card.unknowns.push_back("size: the read of page " + std::to_string(kind.pages) +
                                    " was refused with " + chars(link.reply(), 9, 10) +
                                    ", which does not say where the card ends");
            return card;
        }
    }
    if (!found) {
        card.unknowns.push_back("kind: page " + std::to_string(kKinds.back().pages) +
                                " can be read, so the card is larger than an NTAG216");
        return card;
    }
    card.kind = found->name;
    card.facts.push_back({"pages", std::to_string(found->pages) + " (page " +
                                       std::to_string(found->pages) + " is past the end)"});
    if (container && data[14] != found->dataAreaCode) {
        card.unknowns.push_back("the capability container gives a data area of " +
                                std::to_string(8 * data[14]) + " bytes, which is not an " +
                                found->name + "'s: the card's reads are taken");
    }
    return card;
}

}  // namespace rfid::ultralight
