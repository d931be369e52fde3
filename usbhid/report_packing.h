#pragma once
// A frame travels in fixed-size HID reports: out, split and zero-padded behind the report ID;
// back, concatenated until the frame's own length byte says it is complete.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace rfid::hid {

// The reports that carry `frame`, each the report ID followed by `reportBytes` bytes of frame
// and zero padding, ready for hid_write. An empty frame needs no report.
std::vector<std::vector<std::uint8_t>> packFrame(std::span<const std::uint8_t> frame,
                                                 std::size_t reportBytes);

// Collects input reports into one reply frame. The frame starts at the first byte of the first
// report; byte 2 is its length n and the frame has n + 5 bytes; what follows in the last
// report is padding.
class ReplyAssembler {
public:
    void add(std::span<const std::uint8_t> report);
    bool complete() const;
    // The whole frame once complete; before that, what has arrived.
    std::span<const std::uint8_t> frame() const;

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace rfid::hid
