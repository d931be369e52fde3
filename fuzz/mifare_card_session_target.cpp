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
#include "fuzz/fuzz_session.h"
#include "link/session.h"

using rfid::fuzz::InputReader;
using rfid::fuzz::ReplyingReader;
using rfid::fuzz::StillClock;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputReader input(data, size);
    ReplyingReader reader(input);
    StillClock clock;
    rfid::Session session = rfid::fuzz::quietSession(reader, clock);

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
