#pragma once
// Windows hands out names and messages as UTF-16 and takes file names as UTF-16; the program
// holds all text as UTF-8. Invalid input (a lone surrogate, a byte that is no UTF-8) becomes
// U+FFFD, so a conversion never fails.

#include <string>
#include <string_view>

namespace rfid {

std::wstring wideFromUtf8(std::string_view text);
std::string utf8FromWide(std::wstring_view text);

// The system's text for an error code of GetLastError, without its closing line break.
std::string systemErrorText(unsigned long code);

}  // namespace rfid
