// Serial bytes read in pieces of any size at any pace, with the idle timer firing at any time:
// every byte comes out once and in order, no block is empty or longer than the limit, and a
// block shorter than the limit is handed out only once the line has been quiet long enough or
// when it is flushed.

#include <cstdint>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "link/serial_blocks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rfid::fuzz::InputReader input(data, size);
    std::int64_t now = 0;
    std::int64_t lastByteMs = 0;
    bool flushing = false;
    std::vector<std::uint8_t> sent;
    std::vector<std::uint8_t> received;
    rfid::SerialBlocks blocks([&](rfid::SerialBlock block) {
        FUZZ_CHECK(!block.empty() && block.size() <= rfid::kSerialBlockLimit);
        FUZZ_CHECK(block.size() == rfid::kSerialBlockLimit || flushing ||
                   now - lastByteMs >= rfid::kSerialIdleMs);
        received.insert(received.end(), block.begin(), block.end());
    });

    while (!input.empty()) {
        const std::uint8_t step = input.byte();
        now += step & 0x7F;
        if ((step & 0x80) != 0) {
            blocks.idle(now);
        } else {
            const auto bytes = input.bytes(std::size_t{input.byte()} * 17);
            blocks.add(bytes.data(), bytes.size(), now);
            sent.insert(sent.end(), bytes.begin(), bytes.end());
            if (!bytes.empty()) {
                lastByteMs = now;
            }
        }
        FUZZ_CHECK(received.size() <= sent.size());
        FUZZ_CHECK(blocks.dueMs().has_value() == (received.size() < sent.size()));
        if (const auto due = blocks.dueMs()) {
            FUZZ_CHECK(*due == lastByteMs + rfid::kSerialIdleMs);
        }
    }
    flushing = true;
    blocks.flush();
    FUZZ_CHECK(received == sent);
    FUZZ_CHECK(!blocks.dueMs());
    return 0;
}
