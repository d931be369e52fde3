#pragma once
// A log line as the core hands it out may carry line breaks of its own: a report's last line
// ends in CR LF, which leaves an empty line after it, and a line may be a single CR.

#include <string_view>
#include <vector>

namespace rfid {

inline constexpr std::string_view kLineEnd = "\r\n";

// The lines a log line shows as: split at CR LF, CR or LF; a break at the end leaves an empty
// line after the text.
std::vector<std::string_view> displayLines(std::string_view line);

}  // namespace rfid
