/*
 * Checks and unwraps incoming frames and wraps replies in the same layout. Both directions use one
 * XOR over the address, the length and the counted bytes, leaving out the two markers.
 */
#include "sim/wire.h"

namespace rfid::sim {
namespace {

std::uint8_t xorOf(std::span<const std::uint8_t> bytes) {
    std::uint8_t check = 0;
    for (const std::uint8_t byte : bytes) {
        check ^= byte;
    }
    return check;
}

}  // namespace

std::optional<Request> parseFrame(std::span<const std::uint8_t> frame) {
    // The size is tested first, as the other tests read bytes that a shorter frame lacks.
    if (frame.size() < kFrameOverhead || frame.front() != kFrameStart ||
        frame.back() != kFrameEnd || frame[kLengthOffset] + kFrameOverhead != frame.size()) {
        return std::nullopt;
    }
    const std::span<const std::uint8_t> checked = frame.subspan(1, frame.size() - 3);
    if (xorOf(checked) != frame[frame.size() - 2]) {
        return std::nullopt;
    }
    // `checked` starts at the address, so its index 2 is the command, frame index 3. In AA 00 01
    // 25 24 BB the check is 00^01^25 = 24 and the body is 25. The body points into the caller's
    // frame and must not outlive it.
    return Request{frame[1], checked.subspan(kLengthOffset)};
}

Bytes replyFrame(std::uint8_t address, std::uint8_t status, std::span<const std::uint8_t> data) {
    Bytes frame;
    frame.reserve(data.size() + kFrameOverhead + 1);
    frame.push_back(kFrameStart);
    frame.push_back(address);
    // The status is one of the counted bytes, hence the 1.
    frame.push_back(static_cast<std::uint8_t>(data.size() + 1));
    frame.push_back(status);
    frame.insert(frame.end(), data.begin(), data.end());
    // Must come before the end marker is added, which the check does not cover.
    frame.push_back(xorOf(std::span(frame).subspan(1)));
    frame.push_back(kFrameEnd);
    return frame;
}

}  // namespace rfid::sim
