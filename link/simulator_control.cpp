#include "link/simulator_control.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "link/utf8_path.h"
#include "link/utf8_validity.h"

namespace rfid {
namespace {

template <typename Function>
Function find(const std::function<void*(const char*)>& lookup, const char* name) {
    return reinterpret_cast<Function>(lookup(name));
}

}  // namespace

SimulatorControl::SimulatorControl(const std::function<void*(const char*)>& lookup)
    : reset_(find<void (*)()>(lookup, "rfidsim_reset")),
      loadField_(find<int (*)(const char*)>(lookup, "rfidsim_load_field")),
      lastError_(find<const char* (*)()>(lookup, "rfidsim_last_error")),
      injectFault_(find<int (*)(int, int, int)>(lookup, "rfidsim_inject_fault")),
      setLatencyMs_(find<void (*)(int)>(lookup, "rfidsim_set_latency_ms")),
      listCards_(find<const char* (*)()>(lookup, "rfidsim_list_cards")),
      setCardPresent_(find<int (*)(const char*, int)>(lookup, "rfidsim_set_card_present")) {}

bool SimulatorControl::available() const {
    return reset_ != nullptr && loadField_ != nullptr && lastError_ != nullptr &&
           injectFault_ != nullptr && setLatencyMs_ != nullptr;
}

std::string SimulatorControl::loadField(const std::string& json) const {
    if (!available()) {
        return "the reader library is not the simulated reader: it cannot load a field";
    }
    // The library takes the text up to its first NUL byte: it must not see a part as the whole.
    if (const std::size_t nul = json.find('\0'); nul != std::string::npos) {
        return "a NUL byte at byte " + std::to_string(nul) + ": a field description is text";
    }
    if (loadField_(json.c_str()) == 0) {
        return {};
    }
    // The simulator's message may repeat bytes of the description.
    const std::string error = printableText(lastError_());
    return error.empty() ? "the simulated reader refused the field description" : error;
}

std::string SimulatorControl::loadFieldFile(const std::string& path) const {
    const std::string shownPath = printableText(path);
    std::error_code ignored;
    const std::filesystem::path filePath = pathFromUtf8(path);
    if (std::filesystem::is_directory(filePath, ignored)) {
        return "cannot read field file " + shownPath + ": it is a folder";
    }
    std::ifstream file(filePath, std::ios::binary);
    if (!file) {
        return "cannot read field file " + shownPath + ": " + std::strerror(errno);
    }
    // Read in pieces, so that a file without end (a device) stops at the bound.
    std::string text;
    std::array<char, 65536> piece;
    while (file.read(piece.data(), piece.size()) || file.gcount() > 0) {
        text.append(piece.data(), static_cast<std::size_t>(file.gcount()));
        if (text.size() > kLargestFieldFile) {
            return "field file " + shownPath + " is larger than " +
                   std::to_string(kLargestFieldFile >> 20) + " MiB";
        }
    }
    if (file.bad()) {
        return "cannot read field file " + shownPath;
    }
    const std::string error = loadField(text);
    return error.empty() ? error : "field file " + shownPath + ": " + error;
}

void SimulatorControl::reset() const {
    if (reset_ != nullptr) {
        reset_();
    }
}

bool SimulatorControl::injectFault(SimFault fault, int code, int times) const {
    return injectFault_ != nullptr && injectFault_(static_cast<int>(fault), code, times) == 0;
}

void SimulatorControl::setLatencyMs(int ms) const {
    if (setLatencyMs_ != nullptr) {
        setLatencyMs_(ms);
    }
}

std::optional<std::vector<SimulatedCard>> SimulatorControl::cards() const {
    if (listCards_ == nullptr) {
        return std::nullopt;
    }
    std::vector<SimulatedCard> cards;
    std::istringstream lines(listCards_());
    std::string line;
    while (std::getline(lines, line)) {
        // "1 mifare-s50 3E 5A 91 C7"
        const std::size_t family = line.find(' ');
        if (family == std::string::npos) {
            continue;
        }
        const std::size_t identifier = line.find(' ', family + 1);
        SimulatedCard card;
        card.present = line.compare(0, family, "1") == 0;
        card.family =
            line.substr(family + 1, identifier == std::string::npos ? std::string::npos
                                                                    : identifier - family - 1);
        card.identifier = identifier == std::string::npos ? "" : line.substr(identifier + 1);
        cards.push_back(std::move(card));
    }
    return cards;
}

std::string SimulatorControl::setCardPresent(const std::string& identifier, bool present) const {
    if (setCardPresent_ == nullptr || lastError_ == nullptr) {
        return "the reader library is not the simulated reader: it has no cards to move";
    }
    if (identifier.find('\0') != std::string::npos) {
        return "a card identifier is hex bytes, such as 3E 5A 91 C7";
    }
    if (setCardPresent_(identifier.c_str(), present ? 1 : 0) == 0) {
        return {};
    }
    const std::string error = lastError_();
    return error.empty() ? "the simulated reader refused to move the card" : error;
}

}  // namespace rfid
