#include "cards/typeb/detect.h"

#include "cards/typeb/atqb.h"
#include "cards/typeb/typeb_commands.h"
#include "link/hex_text.h"
#include "link/reply.h"

namespace rfid::typeb {

std::optional<cards::DetectedCard> detectCard(cards::CardLink& link) {
    if (link.tell(cardRequest()) != Outcome::Success) {
        return std::nullopt;
    }
    // Reply data byte 0 is the ATQB's length; the ATQB's bytes 1-4 are the PUPI.
    const std::vector<std::uint8_t> data = hexToBytes(replyDataToCheck(link.reply(), 0));
    const AtqbWords words = requestReplyWords(link.reply());
    cards::DetectedCard card;
    card.family = "typeb";
    if (words.lines.empty()) {
        card.unknowns.push_back("PUPI and kind: the card's answer is no ATQB: " + words.fault);
        return card;
    }
    card.uid.assign(data.begin() + 2, data.begin() + 6);
    card.uidText = spacedHex(card.uid);
    for (const std::string& line : words.lines) {
        const std::size_t colon = line.find(": ");
        card.facts.push_back(colon == std::string::npos
                                 ? cards::CardFact{"ATQB", line}
                                 : cards::CardFact{line.substr(0, colon), line.substr(colon + 2)});
    }
    const Outcome number = link.tell(identityNumber());
    if (number == Outcome::Success) {
        card.kind = "identity card";
        card.facts.push_back(
            {"identity card number", spacedHex(hexToBytes(replyData(link.reply(), 1, 8)))});
    } else if (number == Outcome::Failure && chars(link.reply(), 9, 10) == "90") {
        card.kind = "Type B";
    } else if (!link.stopped()) {
        card.kind = "Type B";
        card.unknowns.push_back("identity card or not: the card number read was refused with " +
                                chars(link.reply(), 9, 10));
    }
    return card;
}

}  // namespace rfid::typeb
