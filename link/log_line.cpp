#include "link/log_line.h"

namespace rfid {

std::vector<std::string_view> displayLines(std::string_view line) {
    std::vector<std::string_view> shown;
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\r' && line[i] != '\n') {
            continue;
        }
        shown.push_back(line.substr(start, i - start));
        if (line[i] == '\r' && i + 1 < line.size() && line[i + 1] == '\n') {
            ++i;
        }
        start = i + 1;
    }
    shown.push_back(line.substr(start));
    return shown;
}

}  // namespace rfid
