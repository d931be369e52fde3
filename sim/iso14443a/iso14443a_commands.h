#pragma once
// The reader's ISO14443-A command bytes on the host link, and the mode byte that the block,
// value and Ultralight commands carry first.

#include <cstdint>

namespace rfid::sim::iso14443a {

enum Command : std::uint8_t {
    kHalt = 0x06,
    kReadBlocks = 0x20,
    kWriteBlocks = 0x21,
    kInitialiseValue = 0x22,
    kDecrement = 0x23,
    kIncrement = 0x24,
    kReadCardNumber = 0x25,
    kUltralightReadPages = 0xE0,
    kUltralightWritePage = 0xE1,
    kUltralightReadSerial = 0xE3,
};

// Bit 0: all cards answer (WUPA) rather than the idle ones (REQA). Bit 1: key B rather than A.
inline constexpr std::uint8_t kModeAll = 0x01;
inline constexpr std::uint8_t kModeKeyB = 0x02;

}  // namespace rfid::sim::iso14443a
