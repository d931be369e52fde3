#pragma once
// Serial bytes gathered into blocks the way a serial driver with a read interval time-out hands
// them out: bytes that follow each other within 100 ms form one block, and a block holds at
// most 2048 bytes. A reader at 9600 baud sends a byte about every millisecond, so its
// card-detection message arrives as one block however the bytes trickle in, while two messages
// sent further apart than the time-out stay two blocks.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace rfid {

inline constexpr std::size_t kSerialBlockLimit = 2048;
inline constexpr std::int64_t kSerialIdleMs = 100;

using SerialBlock = std::vector<std::uint8_t>;

class SerialBlocks {
public:
    using Deliver = std::function<void(SerialBlock block)>;

    explicit SerialBlocks(Deliver deliver);

    // Bytes read at `nowMs` (milliseconds of any steady clock). A block in progress whose last
    // byte came kSerialIdleMs or more before ends first; then every block that reaches the
    // limit is delivered at once.
    void add(const std::uint8_t* bytes, std::size_t count, std::int64_t nowMs);

    // Delivers the block in progress if no byte has come for kSerialIdleMs by `nowMs`.
    void idle(std::int64_t nowMs);

    // Delivers the block in progress whatever its age: the line is closing, and nothing that
    // arrived may be lost.
    void flush();

    // When the block in progress falls due; empty when there is none.
    std::optional<std::int64_t> dueMs() const;

private:
    void deliverBlock();

    Deliver deliver_;
    SerialBlock block_;
    std::int64_t lastByteMs_ = 0;
};

}  // namespace rfid
