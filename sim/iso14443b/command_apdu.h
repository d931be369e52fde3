#pragma once
// A command APDU as a card reads it (short form): class, instruction, P1, P2, then the data
// with its length byte Lc, and the expected answer length Le, each where present. A card
// answers with its data and the two bytes of its status word.

#include <cstdint>
#include <optional>
#include <span>

#include "sim/reply.h"

namespace rfid::sim {

struct CommandApdu {
    std::uint8_t cla = 0;
    std::uint8_t ins = 0;
    std::uint8_t p1 = 0;
    std::uint8_t p2 = 0;
    Bytes data;                     // empty when the command carries none
    std::optional<std::size_t> le;  // 00 asks for up to 256 bytes
};

// Four bytes of header; then nothing, Le, Lc and its data, or Lc, data and Le. Anything else
// (fewer than four bytes, an Lc that the length contradicts) is no APDU.
std::optional<CommandApdu> parseCommandApdu(std::span<const std::uint8_t> bytes);

// Status words of the answers (ISO/IEC 7816-4).
inline constexpr std::uint16_t kSwOk = 0x9000;
inline constexpr std::uint16_t kSwWrongLength = 0x6700;
inline constexpr std::uint16_t kSwFileNotFound = 0x6A82;
inline constexpr std::uint16_t kSwWrongP1P2 = 0x6A86;
inline constexpr std::uint16_t kSwUnknownInstruction = 0x6D00;
inline constexpr std::uint16_t kSwUnknownClass = 0x6E00;

// `data`, then the status word.
Bytes apduAnswer(std::uint16_t statusWord, Bytes data = {});

}  // namespace rfid::sim
