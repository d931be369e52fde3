#include "cards/mifare/detect.h"

#include <algorithm>

#include "cards/mifare/mifare_card_link.h"
#include "cards/mifare/mifare_commands.h"
#include "link/hex_text.h"
#include "link/reply.h"

namespace rfid::mifare {
namespace {

// The first block of sector 16: on an S70, not on an S50.
constexpr int kFirstS70OnlyBlock = 0x40;
constexpr std::size_t kUidInReplies = 4;
constexpr MifareKey kTransportKey{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

}  // namespace

std::optional<CardNumberAnswer> askCardNumber(cards::CardLink& link, bool wakeUp, bool halt) {
    if (link.tell(readCardNumber({wakeUp, halt})) != Outcome::Success) {
        return std::nullopt;
    }
    // Reply data byte 0 counts the cards (00 one, 01 several), the UID follows.
    const std::vector<std::uint8_t> uid = hexToBytes(replyDataToCheck(link.reply(), 1));
    if (uid.size() != 4 && uid.size() != 7) {
        return std::nullopt;
    }
    return CardNumberAnswer{uid, replyData(link.reply(), 0, 0) == "01"};
}

std::optional<cards::DetectedCard> detectCard(cards::CardLink& link,
                                              const std::vector<std::uint8_t>& uid, bool wakeUp) {
    const Outcome outcome =
        link.tell(readOperation(wakeUp, kFirstS70OnlyBlock, 1, {kTransportKey, false}));
    const std::string code = chars(link.reply(), 9, 10);
    bool s70 = true;
    if (outcome == Outcome::Success) {
        const std::vector<std::uint8_t> answered = hexToBytes(replyData(link.reply(), 0, 3));
        if (answered.size() != kUidInReplies ||
            !std::equal(answered.begin(), answered.end(), uid.begin())) {
            return std::nullopt;
        }
    } else if (outcome == Outcome::Failure && code == "93") {
        s70 = false;
    } else if (outcome != Outcome::Failure || (code != "8C" && code != "84")) {
        // 8C and 84: the key or the access conditions refused the block, so it is there.
        return std::nullopt;
    }
    cards::DetectedCard card;
    card.family = "mifare";
    card.kind = s70 ? "S70" : "S50";
    card.uid = uid;
    card.uidText = spacedHex(uid);
    card.facts = {
        {"memory", s70 ? "4 KB: 40 sectors, 256 blocks" : "1 KB: 16 sectors, 64 blocks"},
        {"block 40", s70 ? "exists" : "does not exist (the reader answered 93)"},
        {"UID size", std::to_string(uid.size()) + " bytes"},
    };
    card.unknowns = {
        "SAK and ATQA: the reader's commands do not return them (block 0 keeps a "
        "copy, which a read with the key of sector 00 shows)"};
    return card;
}

}  // namespace rfid::mifare
