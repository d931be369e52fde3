#pragma once
// What the line-based image files share: lines cut at LF, CR LF or CR after an optional UTF-8
// byte order mark, each of bounded length, and a unit written as hex with "--" for an unknown
// byte.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cards/common/card_image.h"

namespace rfid::cards {

inline constexpr std::size_t kLongestImageLine = 200;

// Calls `line` with each line's number (from 1) and text until it returns an error; returns that
// error as "line N: reason", or empty.
std::string forEachLine(std::string_view text,
                        const std::function<std::string(std::string_view line)>& line);

// The bytes of one unit line: hex digits in pairs, "--" for an unknown byte, blanks allowed
// between bytes. Empty on success, else why (quoting nothing of the line).
std::string readUnitLine(std::string_view line, std::size_t unitBytes, std::vector<ImageByte>& out);

// "3E5A91C7----...": compact, or spaced ("3E 5A -- C7") when `spaced`.
std::string unitLine(std::span<const ImageByte> bytes, bool spaced);

// Whether a line holds nothing but blanks.
bool isBlankLine(std::string_view line);

}  // namespace rfid::cards
