#include "cards/iso15693/manufacturers.h"

#include <array>
#include <string_view>
#include <utility>

#include "link/hex_text.h"

namespace rfid::iso15693 {
namespace {

// From the ISO/IEC 7816-6 register of IC manufacturers.
constexpr std::array<std::pair<std::uint8_t, std::string_view>, 20> kManufacturers = {{
    {0x01, "Motorola"},
    {0x02, "STMicroelectronics"},
    {0x03, "Hitachi"},
    {0x04, "NXP Semiconductors"},
    {0x05, "Infineon Technologies"},
    {0x06, "Cylink"},
    {0x07, "Texas Instruments"},
    {0x08, "Fujitsu"},
    {0x09, "Matsushita"},
    {0x0A, "NEC"},
    {0x0B, "Oki"},
    {0x0C, "Toshiba"},
    {0x0D, "Mitsubishi"},
    {0x0E, "Samsung"},
    {0x0F, "Hynix"},
    {0x10, "LG Semiconductors"},
    {0x15, "Atmel"},
    {0x16, "EM Microelectronic-Marin"},
    {0x17, "KSW Microtec"},
    {0x1F, "Melexis"},
}};

}  // namespace

std::string manufacturerText(std::uint8_t code) {
    for (const auto& [known, name] : kManufacturers) {
        if (known == code) {
            return hexByte(code) + " " + std::string(name);
        }
    }
    return hexByte(code);
}

}  // namespace rfid::iso15693
