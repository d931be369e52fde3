#include "cards/common/wrapped_lines.h"

#include <algorithm>

namespace rfid::cards {

std::vector<std::string> wrappedLines(std::string_view text, std::string_view indent,
                                      std::string_view carryIndent, std::size_t width) {
    std::vector<std::string> lines;
    std::string_view lead = indent;
    while (lead.size() + text.size() > width && lead.size() < width) {
        const std::size_t room = width - lead.size();
        // A break found at `room - 1` keeps its comma or semicolon within the width.
        const std::size_t comma = text.rfind(", ", room - 1);
        const std::size_t semicolon = text.rfind("; ", room - 1);
        std::size_t cut = comma == std::string_view::npos       ? semicolon
                          : semicolon == std::string_view::npos ? comma
                                                                : std::max(comma, semicolon);
        if (cut == std::string_view::npos) {
            // A clause with no list in it may still name its reason after a colon.
            cut = text.rfind(": ", room - 1);
        }
        if (cut == std::string_view::npos) {
            break;
        }
        lines.push_back(std::string(lead) + std::string(text.substr(0, cut + 1)));
        text.remove_prefix(std::min(text.size(), cut + 2));
        lead = carryIndent;
    }
    lines.push_back(std::string(lead) + std::string(text));
    return lines;
}

}  // namespace rfid::cards
