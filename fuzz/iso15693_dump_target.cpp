// The ISO15693 dump against a hostile reader library: an inventory, then the dump of the first
// tag it finds (or of a fixed UID), whatever the replies hold. Both end, the image never
// exceeds the largest tag's memory, and the dump never asks for more than the reads of that
// memory, the system information and the two write-backs.

#include <algorithm>
#include <cstdint>
#include <string>

#include "cards/iso15693/dump.h"
#include "cards/iso15693/image_shapes.h"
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
    rfid::iso15693::DumpRequest request;
    request.probeLocks = (how & 1) != 0;
    request.uid = *rfid::iso15693::typedUid("E0 04 01 50 2A 6C 31 D4");
    if ((how & 2) != 0) {
        const rfid::iso15693::TagsFound found = rfid::iso15693::findTags(session);
        FUZZ_CHECK(found.exchanges == reader.writes);
        // One reply frame holds at most 23 records.
        FUZZ_CHECK(found.uids.size() <= 23);
        for (const rfid::iso15693::Uid& uid : found.uids) {
            FUZZ_CHECK(uid.size() == 8);
        }
        if (!found.uids.empty()) {
            request.uid = found.uids.front();
        }
    }
    const int before = reader.writes;
    const rfid::iso15693::TagDump dump = rfid::iso15693::dumpTag(session, request);
    FUZZ_CHECK(dump.exchanges == reader.writes - before);
    FUZZ_CHECK(dump.image.bytes.size() <=
               rfid::iso15693::kMostBlocks * rfid::iso15693::kMostBlockBytes);
    FUZZ_CHECK(dump.exchanges <=
               rfid::iso15693::dumpExchanges(rfid::iso15693::kMostBlocks, 1, request.probeLocks));
    return 0;
}
