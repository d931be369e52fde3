#pragma once
// Command frame: AA | address | n | command and data (n bytes) | XOR of address..data | BB.

#include <cstddef>
#include <string>
#include <string_view>

namespace rfid {

// One length byte and the exchange's 255-byte write buffer bound a frame.
inline constexpr std::size_t kMaxCommandBytes = 250;
inline constexpr std::size_t kMaxFrameBytes = kMaxCommandBytes + 5;
// The exchange reads a reply into a buffer of this many bytes.
inline constexpr int kReplyBufferBytes = 245;

// Compact frame text for `command` (hex text in input form) sent to `address` (copied unchanged).
// Digits copied from the inputs keep their case; an odd final command digit stays in the text
// but counts for neither the length nor the check.
std::string buildFrame(std::string_view command, std::string_view address);

// Whole bytes of command and data in `command`.
std::size_t commandByteCount(std::string_view command);

}  // namespace rfid
