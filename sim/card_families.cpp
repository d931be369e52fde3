#include "sim/card_families.h"

namespace rfid::sim {

const CardFamilies& cardFamilies() {
    // Each card family adds its factory here.
    static const CardFamilies families;
    return families;
}

}  // namespace rfid::sim
