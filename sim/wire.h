#pragma once
// The frame both ways: AA | address | n | n bytes | XOR of address..last of the n bytes | BB.
// Towards the reader the n bytes are the command and its data, back from it the status and
// the reply data.

#include <cstdint>
#include <optional>
#include <span>

#include "sim/reply.h"

namespace rfid::sim {

inline constexpr std::uint8_t kFrameStart = 0xAA;
inline constexpr std::uint8_t kFrameEnd = 0xBB;
// Start, address, length, check and end around the n bytes.
inline constexpr std::size_t kFrameOverhead = 5;
inline constexpr std::size_t kLengthOffset = 2;
inline constexpr std::size_t kStatusOffset = 3;

struct Request {
    std::uint8_t address = 0;
    std::span<const std::uint8_t> body;  // command byte and data; empty for a length of 0
};

// The request in `frame`, or nothing when a marker, the length byte or the check byte is wrong.
std::optional<Request> parseFrame(std::span<const std::uint8_t> frame);

// A complete reply frame with a correct length and check byte. `data` holds at most 239 bytes,
// so that the frame fits the 245 bytes the program reads.
Bytes replyFrame(std::uint8_t address, std::uint8_t status, std::span<const std::uint8_t> data);

}  // namespace rfid::sim
