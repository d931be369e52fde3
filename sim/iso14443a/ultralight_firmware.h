#pragma once
// The reader's Ultralight commands, after the request that the mode byte asks for:
//   E3 read serial number  mode                        -> UID (7)
//   E0 read pages          mode, page                  -> 16 bytes (4 pages), UID (7)
//   E1 write page          mode, 01, page, data (4)    -> UID (7)
// Mode byte: bit 0 "All" (WUPA) rather than "Idle" (REQA), the other bits 0. The write's second
// byte is always 01.

#include <cstdint>
#include <optional>
#include <span>

#include "sim/iso14443a/ultralight_commands.h"
#include "sim/reply.h"

namespace rfid::sim {

struct UltralightRequest {
    std::uint8_t command = 0;
    bool all = false;  // WUPA
    std::size_t page = 0;
    UltralightPage data{};
};

// The request in the data after the command byte, or nothing when its format is wrong.
std::optional<UltralightRequest> parseUltralight(std::uint8_t command,
                                                 std::span<const std::uint8_t> data);

// Runs the request with the selected card; `uid` ends or makes the reply.
Reply runUltralight(const UltralightRequest& request, UltralightCommands& card, const Bytes& uid);

}  // namespace rfid::sim
