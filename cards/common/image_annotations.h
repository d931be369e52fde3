#pragma once
// What each unit of a card image means, in words, for a grid that shows the image row by row,
// and the card-wide lines beside it. The families write them (cards/card_annotations.h picks the
// family); bytes the image does not know stay unknown in every text, written "--" as the image
// files write them, never as zeros.

#include <string>
#include <vector>

namespace rfid::cards {

struct UnitAnnotation {
    // A short word: "manufacturer", "trailer", "value", "data", "serial", "lock", "otp",
    // "capability container", "configuration", "user", "block".
    std::string role;
    // The row's meaning in words: access conditions, value and address, the pages a lock bit
    // protects, the lock mark.
    std::string text;

    bool operator==(const UnitAnnotation&) const = default;
};

struct ImageAnnotations {
    // Per unit: its number in the family page's notation (hex "04" for Mifare blocks, decimal
    // pages and blocks for Ultralight and ISO15693).
    std::vector<std::string> unitLabels;
    std::vector<UnitAnnotation> units;  // per unit, as many as the image has
    // Card-wide lines: system information, AFI, DSFID, lock byte summary, keys found.
    std::vector<std::string> cardLines;
    // The NDEF message decoded by the shared decoder; empty when the image holds none.
    std::vector<std::string> ndefLines;
};

}  // namespace rfid::cards
