#pragma once
// What passes from the thread that reads a serial port to the thread that shows its blocks. A
// peer may send far faster than any reader does (a pseudo-terminal, a faulty device) and the
// showing thread may be held up, so both what waits and the rate at which blocks pass on are
// bounded: a block beyond either bound is dropped whole and counted, and the next block passed
// on says that a gap comes before it, so that no message is joined across the gap.
//
// The reading thread is told whether to wake the showing thread: once after each take, so
// that however many blocks come, one wake-up at most is on its way.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "link/serial_blocks.h"

namespace rfid {

struct HandedBlock {
    SerialBlock block;
    // Blocks were dropped between the one before and this one.
    bool afterGap = false;
};

class SerialHandOff {
public:
    // Blocks that wait to be taken, at most: 64 KiB, over five seconds of the fastest line the
    // reader offers (115200 baud, 11,520 bytes a second).
    static constexpr std::size_t kWaitingLimit = 32;
    // Bytes passed on a second, at most, after a first kWaitingLimit full blocks: over five
    // times the fastest line, so a reader's own messages never meet the bound, while a flood
    // leaves the log a few hundred kilobytes of trace a second instead of as much as the
    // showing thread can write.
    static constexpr std::size_t kBytesPerSecond = 64 * 1024;

    // On the reading thread: passes the block on, or drops it. True when the showing thread is
    // to be woken: it has not been told since it last took.
    bool put(SerialBlock block, std::int64_t nowMs);

    struct Taken {
        std::vector<HandedBlock> blocks;
        // Bytes dropped since the last take.
        std::uint64_t droppedBytes = 0;
    };
    // On the showing thread: every waiting block in order, and what was dropped since.
    Taken take();

    // Bytes of every block put since the start, dropped ones included.
    std::uint64_t bytesPut() const;
    std::size_t waitingBlocks() const;

    // Empty and as at the start, for a new opening of the port.
    void restart();

private:
    mutable std::mutex mutex_;
    std::vector<HandedBlock> waiting_;
    std::uint64_t droppedBytes_ = 0;
    std::uint64_t bytesPut_ = 0;
    bool gap_ = false;
    bool told_ = false;
    // The rate's allowance: bytes that may pass on now, refilled as time goes by.
    std::size_t allowance_ = kWaitingLimit * kSerialBlockLimit;
    std::optional<std::int64_t> lastPutMs_;
};

}  // namespace rfid
