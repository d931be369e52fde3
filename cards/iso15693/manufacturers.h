#pragma once
// The IC manufacturer of an ISO15693 tag: the UID's second byte (after E0) is the maker's code
// as registered under ISO/IEC 7816-6. Only the makers of vicinity tags one meets are named.

#include <cstdint>
#include <string>

namespace rfid::iso15693 {

// "04 NXP Semiconductors"; a code not in the table is shown alone: "7A".
std::string manufacturerText(std::uint8_t code);

}  // namespace rfid::iso15693
