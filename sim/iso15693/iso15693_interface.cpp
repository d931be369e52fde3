#include "sim/iso15693/iso15693_interface.h"

namespace rfid::sim {

bool Iso15693Interface::owns(std::uint8_t command) const {
    switch (command) {
        case 0x10:
        case 0x11:
        case 0x12:
        case 0x13:
        case 0x15:
        case 0x17:
        case 0x18:
        case 0x19:
        case 0x1A:
        case 0x1B:
        case 0x1C:
            return true;
        default:
            return false;
    }
}

}  // namespace rfid::sim
