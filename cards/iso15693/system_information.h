#pragma once
// A tag's answer to "get system information" (1B), read by its INFO flags: the UID, then only
// the fields the flags say are there (DSFID, AFI, memory size, IC reference), in that order.
// The reply comes from the tag, so every length is checked against what arrived.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rfid::iso15693 {

struct SystemInformation {
    std::vector<std::uint8_t> uid;  // 8 bytes, printed order: E0 first
    std::optional<std::uint8_t> dsfid;
    std::optional<std::uint8_t> afi;
    // 0 when the tag does not give its memory size.
    int blocks = 0;
    std::size_t blockBytes = 0;
    std::optional<std::uint8_t> icReference;
};

struct SystemInformationReading {
    std::optional<SystemInformation> information;
    std::string error;  // why the reply holds none ("7 bytes, short of the UID")
};

// `data` is the reply data after the reader's status: the tag's response flags, the INFO
// flags, the UID as the air carries it (least significant byte first), then the fields.
SystemInformationReading readSystemInformation(std::span<const std::uint8_t> data);

}  // namespace rfid::iso15693
