// The simulator's field description loader on any text: a description is either taken whole
// or refused with a short reason, and a refused one changes nothing.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "sim/card_families.h"
#include "sim/simulator.h"

namespace {

constexpr std::size_t kLongestError = 400;

// Reads the serial number ("83") at the reader's own address: the reply must be whole and well
// formed whatever was loaded.
void checkReaderAnswers(rfid::sim::Simulator& simulator) {
    const std::uint8_t address = simulator.reader().settings().address;
    const std::array<std::uint8_t, 6> frame = {
        0xAA, address, 0x01, 0x83, static_cast<std::uint8_t>(address ^ 0x01 ^ 0x83), 0xBB};
    FUZZ_CHECK(simulator.write(frame) == static_cast<int>(frame.size()));
    std::array<std::uint8_t, 245> buffer{};
    const int got = simulator.read(buffer);
    // Status, the address again, and the eight serial bytes.
    FUZZ_CHECK(got == 5 + 1 + 1 + 8);
    FUZZ_CHECK(buffer[1] == address && buffer[3] == 0x00 && buffer[4] == address);
    for (std::size_t i = 0; i < 8; ++i) {
        FUZZ_CHECK(buffer[5 + i] == simulator.reader().settings().serial[i]);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rfid::sim::Simulator simulator(rfid::sim::cardFamilies());
    // A loaded state that a refused description must leave alone.
    FUZZ_CHECK(simulator.loadField(R"({"reader": {"address": "07", "baud": "02"}})").empty());
    const rfid::sim::ReaderSettings before = simulator.reader().settings();

    const std::string error =
        simulator.loadField(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!error.empty()) {
        FUZZ_CHECK(simulator.reader().settings() == before);
        // Places and fixed texts, and at most the start of one value.
        FUZZ_CHECK(error.size() <= kLongestError);
    }
    FUZZ_CHECK(simulator.reader().settings().baudCode <= rfid::sim::kHighestBaudCode);
    checkReaderAnswers(simulator);
    return 0;
}
