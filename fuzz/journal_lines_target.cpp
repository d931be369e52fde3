// A journal left by an earlier run, any bytes: the first byte sets the line bound (4 to 259)
// and the size of the blocks it is read in (1 to 64), the rest is the journal. Every line holds
// no line break and keeps no more than the bound before its mark, and where no line passed the
// bound the lines with their breaks are the journal again.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/journal/journal_lines.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t limit = 4 + data[0];
    const std::size_t blockSize = 1 + data[0] % 64;
    const std::string_view journal(reinterpret_cast<const char*>(data + 1), size - 1);

    std::string joined;
    bool cut = false;
    rfid::JournalLines lines(
        [&](std::string_view line) {
            FUZZ_CHECK(line.find('\n') == std::string_view::npos);
            if (line.size() > limit) {
                cut = true;
                // What is kept of a cut line is within the bound (short of it by no more than a
                // character split there), and a mark follows it.
                const std::size_t markStart = line.rfind("（此行过长");
                FUZZ_CHECK(markStart != std::string_view::npos && markStart <= limit &&
                           markStart + 3 >= limit);
            }
            joined.append(line);
            joined.push_back('\n');
        },
        limit);
    for (std::size_t at = 0; at < journal.size(); at += blockSize) {
        lines.add(journal.substr(at, blockSize));
    }
    lines.finish();
    if (!cut) {
        std::string expected(journal);
        if (!expected.empty() && expected.back() != '\n') {
            expected.push_back('\n');
        }
        FUZZ_CHECK(joined == expected);
    }
    return 0;
}
