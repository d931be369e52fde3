#pragma once
// One simulated reader on the end of a line: frames written to it, replies read from it, and
// the faults the line may suffer. Not thread-safe; the exported functions guard it.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sim/fault.h"
#include "sim/field.h"
#include "sim/reader.h"

namespace rfid::sim {

class Simulator {
public:
    explicit Simulator(const CardFamilies& families) : families_(families) {}

    // Takes one frame: `frame.size()` when accepted, -1 when an injected write failure ate it.
    int write(std::span<const std::uint8_t> frame);

    // Moves the reply to the last frame into `buffer` (as much as fits) and returns its byte
    // count, or 0 without touching the buffer when there is none.
    int read(std::span<std::uint8_t> buffer);

    // Replaces reader and cards by the description; on error (returned text) nothing changes.
    std::string loadField(std::string_view json);

    // False for an unknown fault or a code outside 0..255.
    bool injectFault(int fault, int code, int times);

    void reset();

    const Reader& reader() const { return reader_; }

    // Takes a card of the field out, or puts it back (Reader::setPresent); an error text when no
    // such card is there to move, empty on success.
    std::string setCardPresent(std::string_view identifier, bool present);

private:
    // The fault for the frame being written, counting it against the injected number.
    Fault takeFault();

    const CardFamilies& families_;
    Reader reader_;
    std::optional<Bytes> reply_;
    Fault fault_ = Fault::None;
    std::uint8_t faultCode_ = 0;
    int faultsLeft_ = 0;  // < 0: until cleared
};

}  // namespace rfid::sim
