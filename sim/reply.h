#pragma once
// What the reader answers to a command: its status byte, and after it the reply data or, on a
// failure, one error code.

#include <cstdint>
#include <vector>

namespace rfid::sim {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint8_t kStatusOk = 0x00;
inline constexpr std::uint8_t kStatusFailed = 0x01;

// Error codes, as the program's status table names them.
inline constexpr std::uint8_t kCodeOutOfRange = 0x10;    // parameter above its range, overflow
inline constexpr std::uint8_t kCodeTimeout = 0x82;       // the card did not answer in time
inline constexpr std::uint8_t kCodeNoCard = 0x83;        // no card present
inline constexpr std::uint8_t kCodeReceiveError = 0x84;  // error receiving the card's data
inline constexpr std::uint8_t kCodeBadFormat = 0x85;     // wrong parameter or command format
inline constexpr std::uint8_t kCodeBlockInitialisation = 0x8A;  // error in block initialisation
inline constexpr std::uint8_t kCodeAuthentication = 0x8C;       // key authentication failed
inline constexpr std::uint8_t kCodeUnknownCommand = 0x8F;  // the reader does not know the command
inline constexpr std::uint8_t kCodeUnsupported = 0x90;     // the card does not support it
inline constexpr std::uint8_t kCodeCommandFormat = 0x91;   // the card command's format is wrong
inline constexpr std::uint8_t kCodeOptionUnsupported = 0x92;  // the flags' option is not supported
inline constexpr std::uint8_t kCodeNoSuchBlock = 0x93;        // the block does not exist
inline constexpr std::uint8_t kCodeLocked = 0x94;             // the object is locked
inline constexpr std::uint8_t kCodeLockFailed = 0x95;         // locking did not succeed
inline constexpr std::uint8_t kCodeWriteFailed = 0x96;        // writing did not succeed

struct Reply {
    std::uint8_t status = kStatusOk;
    Bytes data;
};

inline Reply ok(Bytes data = {}) {
    return {kStatusOk, std::move(data)};
}

inline Reply failed(std::uint8_t code) {
    return {kStatusFailed, {code}};
}

}  // namespace rfid::sim
