// A Type B card's answers read from reply text: the ATQB of a card request in words, and an
// APDU answer's data and status word. Any reply gives either words or a fault, never both, and
// no line grows with the reply beyond what it holds.

#include <string>

#include "cards/typeb/apdu_answer.h"
#include "cards/typeb/atqb.h"
#include "fuzz/fuzz_check.h"

namespace {

// The longest line an ATQB gives, whatever its bytes.
constexpr std::size_t kLongestAtqbLine = 160;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string reply(reinterpret_cast<const char*>(data), size);

    const rfid::typeb::AtqbWords words = rfid::typeb::requestReplyWords(reply);
    FUZZ_CHECK(words.lines.empty() != words.fault.empty());
    for (const std::string& line : words.lines) {
        FUZZ_CHECK(line.size() <= kLongestAtqbLine);
    }
    FUZZ_CHECK(words.fault.size() <= kLongestAtqbLine);

    if (const auto answer = rfid::typeb::apduAnswer(reply)) {
        FUZZ_CHECK(answer->data.size() * 2 + 4 <= reply.size());
        FUZZ_CHECK(!rfid::typeb::statusWordMeaning(answer->statusWord).empty());
    }
    return 0;
}
