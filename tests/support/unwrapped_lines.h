#pragma once
// The lines of a restore, or a summary, as said before they were wrapped: a line starting with
// two blanks goes on from the one before it, after a comma or semicolon and its blank.

#include <string>
#include <vector>

namespace rfid::testing {

inline std::vector<std::string> unwrapped(const std::vector<std::string>& lines) {
    std::vector<std::string> said;
    for (const std::string& line : lines) {
        if (!said.empty() && line.starts_with("  ")) {
            said.back() += " " + line.substr(2);
        } else {
            said.push_back(line);
        }
    }
    return said;
}

}  // namespace rfid::testing
