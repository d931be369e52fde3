// NDEF in a tag's data area, as a dump finds it on any card: any bytes are decoded or refused
// with a short reason, and what the description shows is bounded and free of control
// characters, whatever the card holds.

#include <cstdint>
#include <span>
#include <string>

#include "cards/common/ndef.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> area(data, size);
    const rfid::cards::NdefSearch search = rfid::cards::findNdefMessage(area);
    FUZZ_CHECK(search.error.size() < 100);
    FUZZ_CHECK(!search.found || search.error.empty());
    const rfid::cards::NdefMessage& message = search.message;
    FUZZ_CHECK(message.records.size() <= rfid::cards::kMostListedNdefRecords);
    FUZZ_CHECK(message.records.size() <= message.recordCount);
    // Each record takes at least its header byte, type length and payload length.
    FUZZ_CHECK(message.recordCount <= size / 3);
    for (const std::string& line : rfid::cards::describeNdefMessage(message)) {
        // Two shown fields of at most 4 characters a byte, and a little text around them.
        FUZZ_CHECK(line.size() < 2 * (4 * rfid::cards::kMostShownNdefBytes + 40) + 60);
        for (const char c : line) {
            const auto byte = static_cast<unsigned char>(c);
            FUZZ_CHECK(byte >= 0x20 && byte != 0x7F);
        }
    }
    return 0;
}
