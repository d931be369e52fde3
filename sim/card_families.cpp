/*
 * Maps each family name to the factory that makes its card. The table is built once, on the first
 * call, and every caller shares that one constant table.
 */
#include "sim/card_families.h"

#include "sim/cards/iso15693_tag.h"
#include "sim/cards/mifare.h"
#include "sim/cards/typeb.h"
#include "sim/cards/ultralight.h"

namespace rfid::sim {

const CardFamilies& cardFamilies() {
    // Each card family adds its factory here.
    static const CardFamilies families = {
        {"mifare-s50", makeMifareS50},
        {"mifare-s70", makeMifareS70},
        {"typeb", makeTypeBCard},
        {"identity-card", makeIdentityCard},
        {"ultralight", makeUltralight},
        {"iso15693", makeIso15693Tag},
    };
    return families;
}

}  // namespace rfid::sim
