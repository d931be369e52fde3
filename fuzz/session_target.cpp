// The session's exchange with a hostile reader library: whatever a library writes into the read
// buffer and returns from its calls, the session keeps a well-formed ReceivedHex and reports
// one outcome that matches it.

#include <algorithm>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_session.h"
#include "link/clock.h"
#include "link/frame.h"
#include "link/reply.h"
#include "link/session.h"
#include "settings/output_format.h"
#include "settings/system_commands.h"

namespace {

using rfid::fuzz::InputReader;
using rfid::fuzz::StillClock;

constexpr auto kReadBufferSize = static_cast<std::size_t>(rfid::kReplyBufferBytes);

// Every call takes its behaviour from the fuzz input: whether the library is found, what the
// write returns, and the bytes and result of the read.
class HostileLibrary final : public rfid::ReaderLibrary {
public:
    explicit HostileLibrary(InputReader& input) : input_(input) {}

    rfid::LibraryCall write(unsigned char* bytes, int count) override {
        FUZZ_CHECK(count >= 0 && static_cast<std::size_t>(count) <= 255);
        FUZZ_CHECK(count == 0 || bytes != nullptr);
        const std::uint8_t how = input_.byte();
        if (how == 0xFF) {
            return {false, 0, "库文件缺失"};
        }
        // Mostly an honest count, so that the reads behind it are reached.
        return {true, how < 0xC0 ? count : static_cast<int>(static_cast<std::int8_t>(how)), {}};
    }

    rfid::LibraryCall read(unsigned char* buffer, int size) override {
        FUZZ_CHECK(buffer != nullptr && size == static_cast<int>(kReadBufferSize));
        const std::uint8_t how = input_.byte();
        if (how == 0xFF) {
            return {false, 0, "库文件缺失"};
        }
        const auto bytes = input_.bytes(std::min<std::size_t>(input_.byte(), kReadBufferSize));
        std::copy(bytes.begin(), bytes.end(), buffer);
        return {true, static_cast<int>(static_cast<std::int8_t>(how)), {}};
    }

private:
    InputReader& input_;
};

void checkReceived(const rfid::Session& session) {
    FUZZ_CHECK(rfid::fuzz::isCompactUpperHex(session.ReceivedHex));
    FUZZ_CHECK(session.ReceivedHex.size() <= 2 * kReadBufferSize);
}

void checkRun(rfid::Session& session, const rfid::Operation& operation,
              const std::vector<std::string>& lines) {
    const std::size_t before = lines.size();
    const rfid::Outcome outcome = session.run(operation);
    checkReceived(session);
    FUZZ_CHECK(outcome == rfid::classifyReply(session.ReceivedHex));
    // Something is always said about a reported operation, whatever came back.
    FUZZ_CHECK(lines.size() > before);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputReader input(data, size);
    HostileLibrary library(input);
    StillClock clock;
    std::vector<std::string> lines;
    rfid::Session session(
        library, clock, [&clock](auto) { clock.ticks += 10; },
        [&lines](std::string line) { lines.push_back(std::move(line)); });
    if (input.byte() & 1) {
        session.readingState = rfid::ReadingState::UsbDebug;
    }
    // Named fields come only from a successful reply and hold no more of it than it holds, with
    // at most a name from a table (an output format's is the longest).
    session.reportFieldsTo([&session](const std::vector<rfid::ReplyField>& fields) {
        FUZZ_CHECK(rfid::classifyReply(session.ReceivedHex) == rfid::Outcome::Success);
        for (const rfid::ReplyField& field : fields) {
            const auto* text = std::get_if<std::string>(&field.value);
            FUZZ_CHECK(text != nullptr && text->size() <= session.ReceivedHex.size() + 64);
        }
    });

    checkRun(session, rfid::readOutputFormat(), lines);
    checkRun(session, rfid::readSerialNumber(), lines);

    // The rest is a frame as the raw console would send it.
    session.SendHex(input.restText());
    checkReceived(session);
    return 0;
}
