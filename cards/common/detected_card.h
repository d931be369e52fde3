#pragma once
// What a look at the field found: every card or tag of every radio standard the reader speaks,
// each once, with what the reader's commands could tell of it and what they could not.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cards/common/procedure_outcome.h"

namespace rfid::cards {

// One thing known of a card, in our own words: "SAK", "IC manufacturer", "block size".
struct CardFact {
    std::string name;
    std::string value;

    bool operator==(const CardFact&) const = default;
};

struct DetectedCard {
    std::string family;  // rfidctl's family word: "mifare", "ultralight", "typeb", "iso15693"
    // "S50", "S70", "Ultralight", "NTAG213", "NTAG215", "NTAG216", "Type B", "identity card",
    // "ISO15693"; empty when the reader's commands could not tell it (unknowns say why).
    std::string kind;
    // The UID, or the PUPI of a Type B card, in the order the family's page and dumps show it.
    std::vector<std::uint8_t> uid;
    std::string uidText;  // as the family's page's UID or PUPI field takes it: "E0 04 01 ..."
    std::vector<CardFact> facts;
    std::vector<std::string> unknowns;  // what could not be told, each with why

    bool operator==(const DetectedCard&) const = default;
};

struct Detection {
    std::vector<DetectedCard> cards;  // every card of every standard, each once
    std::vector<std::string> notes;   // per standard, what went wrong ("ISO15693: no reply")
    int exchanges = 0;
    // Complete when every standard answered (with cards or without); NoReply when the reader
    // did not answer or the detection was cancelled.
    ProcedureOutcome outcome = ProcedureOutcome::Complete;
    bool cancelled = false;
};

struct DetectRequest {
    // Told as each radio standard starts: done of total, and its name.
    std::function<void(int done, int total, const std::string& step)> progress;
    // Asked between exchanges; true ends the detection with what it found so far.
    std::function<bool()> cancelled;
};

}  // namespace rfid::cards
