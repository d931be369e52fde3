// A whole-card dump, then a restore of what it read, against a hostile reader library: whatever
// the replies hold, both end, the dump's image has a card's size, and neither asks the reader for
// more than the card's blocks with every key.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "cards/mifare/dump.h"
#include "cards/mifare/restore.h"
#include "fuzz/fuzz_check.h"
#include "link/clock.h"
#include "link/session.h"

namespace {

using rfid::fuzz::InputReader;

constexpr std::size_t kReadBufferSize = 245;

// Every write goes out; every read hands back a reply taken from the fuzz input.
class HostileReader final : public rfid::ReaderLibrary {
public:
    explicit HostileReader(InputReader& input) : input_(input) {}

    rfid::LibraryCall write(unsigned char* bytes, int count) override {
        FUZZ_CHECK(bytes != nullptr && count > 0 && count <= 255);
        ++writes;
        return {true, count, {}};
    }

    rfid::LibraryCall read(unsigned char* buffer, int size) override {
        FUZZ_CHECK(buffer != nullptr && size == static_cast<int>(kReadBufferSize));
        const auto bytes = input_.bytes(std::min<std::size_t>(input_.byte(), kReadBufferSize));
        std::copy(bytes.begin(), bytes.end(), buffer);
        return {true, static_cast<int>(bytes.size()), {}};
    }

    int writes = 0;

private:
    InputReader& input_;
};

class StillClock final : public rfid::Clock {
public:
    std::int64_t ticks = 0;
    std::int64_t tickMs() const override { return ticks; }
    rfid::LocalTime localTime() const override { return {2024, 3, 5, 14, 7, 9}; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputReader input(data, size);
    HostileReader reader(input);
    StillClock clock;
    rfid::Session session(
        reader, clock, [&clock](auto) { clock.ticks += 10; }, [](std::string) {});

    const std::uint8_t how = input.byte();
    rfid::mifare::DumpRequest dump;
    dump.all = (how & 1) != 0;
    if ((how & 2) != 0) {
        dump.size = (how & 4) != 0 ? rfid::mifare::CardSize::S70 : rfid::mifare::CardSize::S50;
    }
    const rfid::mifare::DumpResult read = rfid::mifare::dumpCard(session, dump);
    const std::size_t bytes = read.image.bytes.size();
    FUZZ_CHECK(bytes == 1024 || bytes == 4096);
    // At most every key as A and as B on every block alone, plus the size probe.
    const int blocks = static_cast<int>(bytes / 16);
    const int keys = static_cast<int>(dump.keys.size());
    FUZZ_CHECK(read.exchanges <= 2 * keys * blocks + 2 * blocks + 1);
    FUZZ_CHECK(read.exchanges == reader.writes);

    rfid::mifare::RestoreRequest restore;
    restore.trailers = (how & 8) != 0;
    restore.all = dump.all;
    const int before = reader.writes;
    const rfid::mifare::RestoreResult written =
        rfid::mifare::restoreCard(session, read.image, restore);
    FUZZ_CHECK(written.exchanges == reader.writes - before);
    // Every key of the list and the two the dump found, as A and as B, on every block alone and
    // on block 0 read first.
    FUZZ_CHECK(written.exchanges <= 2 * (keys + 2) * 2 * blocks);
    return 0;
}
