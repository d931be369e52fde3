#include "sim/iso14443b/iso14443b_interface.h"

namespace rfid::sim {

bool Iso14443BInterface::owns(std::uint8_t command) const {
    switch (command) {
        case 0x09:
        case 0x0B:
        case 0x0C:
        case 0x0D:
        case 0x26:
        case 0x27:
            return true;
        default:
            return false;
    }
}

}  // namespace rfid::sim
