#pragma once
// The simulated reader library's control functions (load a field of cards, reset, inject a
// fault or a latency), found through the loaded library when it has them. Any other reader
// library simply lacks them: available() is false and every call does nothing.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sim/control.h"

namespace rfid {

enum class SimFault : int {
    None = RFIDSIM_FAULT_NONE,
    NoReply = RFIDSIM_FAULT_NO_REPLY,
    WriteFailure = RFIDSIM_FAULT_WRITE_FAILURE,
    DamagedStatus = RFIDSIM_FAULT_DAMAGED_STATUS,
    ShortReply = RFIDSIM_FAULT_SHORT_REPLY,
    Overlong = RFIDSIM_FAULT_OVERLONG,
    ErrorCode = RFIDSIM_FAULT_ERROR_CODE,
};

// Far above a field of many cards with every block written out, and a bound for a file that
// never ends.
inline constexpr std::size_t kLargestFieldFile = std::size_t{16} << 20;

// A card of the simulator's field description.
struct SimulatedCard {
    bool present = true;     // lies in the field now
    std::string family;      // as the field description names it: "mifare-s50"
    std::string identifier;  // spaced hex, "3E 5A 91 C7"; empty for a family without one
};

class SimulatorControl {
public:
    // `lookup` finds a function of the loaded library by name, or gives nullptr
    // (DynamicReaderLibrary::lookup).
    explicit SimulatorControl(const std::function<void*(const char*)>& lookup);

    // Whether the library has every control function.
    bool available() const;

    // Loads a field description (JSON); returns the error text, empty on success.
    std::string loadField(const std::string& json) const;
    // Loads the field description in the file at `path`, of at most kLargestFieldFile bytes;
    // returns the error text, empty on success.
    std::string loadFieldFile(const std::string& path) const;

    void reset() const;
    // `times` < 0: until reset or SimFault::None. False when not available or refused.
    bool injectFault(SimFault fault, int code, int times) const;
    void setLatencyMs(int ms) const;

    // The cards of the field description, in its order; nullopt when the library cannot say.
    std::optional<std::vector<SimulatedCard>> cards() const;
    // Takes the card with `identifier` (hex) out of the field, or puts it back, fresh and idle;
    // returns the error text, empty on success.
    std::string setCardPresent(const std::string& identifier, bool present) const;

private:
    void (*reset_)() = nullptr;
    int (*loadField_)(const char*) = nullptr;
    const char* (*lastError_)() = nullptr;
    int (*injectFault_)(int, int, int) = nullptr;
    void (*setLatencyMs_)(int) = nullptr;
    // Looked up on their own: a simulator without them still loads fields.
    const char* (*listCards_)() = nullptr;
    int (*setCardPresent_)(const char*, int) = nullptr;
};

}  // namespace rfid
