// Bytes arriving on the serial port in blocks of any size, in every reading state: ReceivedHex
// stays compact upper-case hex of the newest bytes not yet reported and never passes its bound,
// the debugging state traces each block, and the card detection state reports a card as soon as
// one is there and keeps nothing that names no card.

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "link/clock.h"
#include "link/hex_text.h"
#include "link/serial_receive.h"
#include "link/session.h"

namespace {

using rfid::fuzz::InputReader;

class NoLibrary final : public rfid::ReaderLibrary {
public:
    rfid::LibraryCall write(unsigned char*, int) override {
        FUZZ_CHECK(!"the serial path never writes");
        return {};
    }
    rfid::LibraryCall read(unsigned char*, int) override {
        FUZZ_CHECK(!"the serial path never reads the library");
        return {};
    }
};

class StillClock final : public rfid::Clock {
public:
    std::int64_t tickMs() const override { return 0; }
    rfid::LocalTime localTime() const override { return {}; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputReader input(data, size);
    NoLibrary library;
    StillClock clock;
    std::vector<std::string> lines;
    rfid::Session session(
        library, clock, [](auto) {},
        [&lines](std::string line) { lines.push_back(std::move(line)); });
    constexpr rfid::ReadingState kStates[] = {rfid::ReadingState::ReadWrite,
                                              rfid::ReadingState::UsbDebug,
                                              rfid::ReadingState::CardDetect};
    session.readingState = kStates[input.byte() % 3];

    std::size_t runBudget = rfid::kSerialTextLimit / 2 + 4096;
    while (!input.empty()) {
        // A block is its length and its bytes; a length of 0 is a run instead, a byte and a
        // count of 256 bytes (up to 128, just past the bound on the text kept), so that short
        // inputs reach that bound. Runs of one input stop a little past the bound: more would
        // only slow the fuzzing.
        std::vector<std::uint8_t> run;
        std::span<const std::uint8_t> block;
        if (const std::uint8_t length = input.byte(); length != 0) {
            block = input.bytes(length);
        } else {
            const std::uint8_t value = input.byte();
            const std::size_t wanted = std::size_t{input.byte()} % 129 * 256;
            run.assign(std::min(wanted, runBudget), value);
            runBudget -= run.size();
            block = run;
        }
        // Only the end of the text before is kept for the check: copying all of it for every
        // block would make the target too slow to fuzz.
        const std::size_t sizeBefore = session.ReceivedHex.size();
        const std::string tailBefore =
            session.ReceivedHex.substr(sizeBefore - std::min<std::size_t>(sizeBefore, 16));
        const std::size_t linesBefore = lines.size();
        rfid::receiveSerialBytes(session, block.data(), block.size());
        // What the block added; the whole text is checked once the blocks are in.
        const std::string_view text = session.ReceivedHex;
        FUZZ_CHECK(text.size() % 2 == 0);
        FUZZ_CHECK(rfid::fuzz::isCompactUpperHex(
            text.substr(text.size() - std::min(text.size(), 2 * block.size() + 16))));
        FUZZ_CHECK(session.ReceivedHex.size() <= rfid::kSerialTextLimit);

        switch (session.readingState) {
            case rfid::ReadingState::ReadWrite: {
                FUZZ_CHECK(lines.size() == linesBefore);
                // The newest bytes, up to the bound: what was there, then the block.
                const std::string all = tailBefore + rfid::bytesToHex(block.data(), block.size());
                const std::size_t expected =
                    std::min(sizeBefore + 2 * block.size(), rfid::kSerialTextLimit);
                const std::size_t compared = std::min(expected, all.size());
                FUZZ_CHECK(session.ReceivedHex.size() == expected);
                FUZZ_CHECK(session.ReceivedHex.compare(expected - compared, compared, all,
                                                       all.size() - compared) == 0);
                break;
            }
            case rfid::ReadingState::UsbDebug:
                FUZZ_CHECK(lines.size() == linesBefore + 1);
                FUZZ_CHECK(lines.back().size() == 3 * block.size());
                break;
            case rfid::ReadingState::CardDetect:
                // Either a card was reported (two lines, reply cleared) or what is left is too
                // short to name one yet.
                if (lines.size() == linesBefore) {
                    FUZZ_CHECK(session.ReceivedHex.size() < 4);
                } else {
                    FUZZ_CHECK(lines.size() == linesBefore + 2 && session.ReceivedHex.empty());
                }
                break;
        }
    }

    FUZZ_CHECK(rfid::fuzz::isCompactUpperHex(session.ReceivedHex));

    // checkcard on whatever text ReceivedHex may hold.
    session.ReceivedHex = std::string(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> card = rfid::cardDetectionLines(session.ReceivedHex);
    const std::size_t linesBefore = lines.size();
    rfid::checkcard(session);
    FUZZ_CHECK(lines.size() == linesBefore + card.size());
    FUZZ_CHECK(size == 0 || card.empty() == !session.ReceivedHex.empty());
    return 0;
}
