#pragma once
// The saved log is a rich text document that any word processor opens. It is written in 7-bit
// ASCII only, so that its bytes mean the same whatever code page the reader assumes: every
// character outside ASCII travels as a Unicode escape.

#include <span>
#include <string>

namespace rfid {

// The RTF document holding `lines` (UTF-8, one paragraph each, without line breaks). Bytes that
// are not valid UTF-8 become U+FFFD.
std::string rtfDocument(std::span<const std::string> lines);

}  // namespace rfid
