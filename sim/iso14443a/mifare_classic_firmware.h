#pragma once
// The reader's Mifare Classic commands, after the request that the mode byte asks for:
//   20 read blocks      mode, count, start block, key (6)             -> UID, count x 16 bytes
//   21 write blocks     mode, count, start block, key (6), count x 16 -> UID
//   22 initialise value mode, sector, key (6), value (4)              -> UID
//   23 decrement        mode, sector, key (6), value (4)              -> UID, new value (4)
//   24 increment        mode, sector, key (6), value (4)              -> UID, new value (4)
// Mode byte: bit 0 "All" (WUPA) rather than "Idle" (REQA), bit 1 key B rather than key A, the
// other bits 0. Values are four bytes as the card stores them, least significant first. The
// value commands work on the sector's first data block (block 1 in sector 0).

#include <cstdint>
#include <optional>
#include <span>

#include "sim/iso14443a/mifare_classic_commands.h"
#include "sim/reply.h"

namespace rfid::sim {

struct MifareClassicRequest {
    std::uint8_t command = 0;
    bool all = false;  // WUPA
    KeyType keyType = KeyType::A;
    MifareKey key{};
    std::size_t count = 0;                  // blocks of 20 and 21
    std::size_t start = 0;                  // first block of 20 and 21, sector of 22 to 24
    std::span<const std::uint8_t> payload;  // data blocks of 21, the value of 22 to 24
};

// The request in the data after the command byte, or nothing when its format is wrong.
std::optional<MifareClassicRequest> parseMifareClassic(std::uint8_t command,
                                                       std::span<const std::uint8_t> data);

// Runs the request with the selected card, authenticating each sector it touches with the key
// given; `uid` starts the reply.
Reply runMifareClassic(const MifareClassicRequest& request, MifareClassicCommands& card,
                       const Bytes& uid);

}  // namespace rfid::sim
