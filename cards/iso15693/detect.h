#pragma once
// Telling the ISO15693 tags in the field: one inventory lists them all (up to the 23 records a
// reply frame holds), and each tag's system information, asked by its UID, gives its IC
// manufacturer, memory size, AFI, DSFID and IC reference. Nothing is written: the lock states
// of AFI and DSFID stay unknown, as no command reads them without a write.

#include <string>
#include <vector>

#include "cards/common/card_link.h"
#include "cards/common/detected_card.h"

namespace rfid::iso15693 {

struct TagsDetected {
    std::vector<cards::DetectedCard> tags;
    std::vector<std::string> notes;  // what went wrong, without the standard's name
};

TagsDetected detectTags(cards::CardLink& link);

}  // namespace rfid::iso15693
