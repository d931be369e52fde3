// Bytes arriving on the serial port in blocks of any size, in every reading state: ReceivedHex
// stays compact upper-case hex of the newest bytes not yet reported and never passes its bound,
// the debugging state traces each block, and the card detection state keeps no more than the
// start of one message; read for cards, every byte received is shown exactly once.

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

    rfid::SerialReceiver receiver;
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
        receiver.receive(session, block.data(), block.size());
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
                // Only the start of a message waits: less than the longest message, 10 bytes.
                FUZZ_CHECK(session.ReceivedHex.size() < 20);
                break;
        }
    }

    FUZZ_CHECK(rfid::fuzz::isCompactUpperHex(session.ReceivedHex));

    // The whole input as blocks of 7 bytes, read for cards: each byte is shown once, in order,
    // as part of a card, a cut message or data.
    rfid::CardMessageReader reader;
    std::vector<std::uint8_t> shown;
    const auto show = [&shown](const std::vector<rfid::SerialMessage>& messages) {
        for (const rfid::SerialMessage& message : messages) {
            FUZZ_CHECK(!message.bytes.empty());
            if (message.kind == rfid::SerialMessage::Kind::Card) {
                FUZZ_CHECK(message.card != nullptr &&
                           message.bytes.size() == 2 + message.card->idDigits / 2);
            }
            shown.insert(shown.end(), message.bytes.begin(), message.bytes.end());
        }
    };
    for (std::size_t at = 0; at < size; at += 7) {
        show(reader.read(data + at, std::min<std::size_t>(7, size - at)));
    }
    show(reader.finish());
    FUZZ_CHECK(shown == std::vector<std::uint8_t>(data, data + size));
    return 0;
}
