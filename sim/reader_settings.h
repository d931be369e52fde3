#pragma once
// What the reader keeps in its own memory, with the values of a reader fresh from the factory.

#include <array>
#include <cstdint>

namespace rfid::sim {

enum class ReadingMode : std::uint8_t { Active = 0x01, Passive = 0x02 };

// Period and count of the LED, the second LED or the buzzer.
struct Signal {
    std::uint8_t period = 0x16;
    std::uint8_t count = 0x03;
    bool operator==(const Signal&) const = default;
};

struct ReaderSettings {
    std::uint8_t address = 0x00;
    // The first five bytes are the keyboard output format: code, then the ";", "？", comma and
    // carriage-return flags.
    std::array<std::uint8_t, 8> serial{0x0F, 0, 0, 0, 0, 0, 0, 0};
    std::uint8_t baudCode = 0x00;
    Signal led;
    Signal ledR;
    Signal buzzer;
    ReadingMode mode = ReadingMode::Passive;
    bool operator==(const ReaderSettings&) const = default;
};

inline constexpr std::uint8_t kHighestBaudCode = 0x04;

}  // namespace rfid::sim
