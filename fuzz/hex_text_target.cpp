// Hex text as operators type it: checkdata, cdate and buildFrame on any text.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "link/frame.h"
#include "link/hex_text.h"

namespace {

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

void checkCompact(std::string_view text) {
    const std::string digits = rfid::keepHexDigits(text);
    const std::string compact = rfid::checkdata(text);
    FUZZ_CHECK(compact.size() % 2 == 0);
    FUZZ_CHECK(digits.starts_with(compact) && digits.size() - compact.size() <= 1);

    // cdate gives every byte once, last first, each followed by a blank.
    const std::string reversed = rfid::cdate(compact);
    FUZZ_CHECK(reversed.size() == compact.size() / 2 * 3);
    for (std::size_t pair = 0; pair < compact.size() / 2; ++pair) {
        const std::size_t from = compact.size() - 2 * (pair + 1);
        FUZZ_CHECK(reversed.compare(pair * 3, 2, compact, from, 2) == 0);
        FUZZ_CHECK(reversed[pair * 3 + 2] == ' ');
    }
    FUZZ_CHECK(rfid::hexToBytes(text).size() == compact.size() / 2);
}

void checkFrame(std::string_view command) {
    const std::string frame = rfid::buildFrame(command, "00");
    FUZZ_CHECK(frame.starts_with("AA") && frame.ends_with("BB"));
    FUZZ_CHECK(std::all_of(frame.begin(), frame.end(), isHexDigit));
    const std::size_t n = rfid::commandByteCount(command);
    if (n > rfid::kMaxCommandBytes || rfid::keepHexDigits(command).size() % 2 != 0) {
        return;
    }
    // A frame the session would send: its length byte and check byte must be right.
    const std::vector<std::uint8_t> bytes = rfid::hexToBytes(frame);
    FUZZ_CHECK(bytes.size() == n + 5 && bytes.size() <= rfid::kMaxFrameBytes);
    FUZZ_CHECK(bytes[2] == n);
    std::uint8_t check = 0;
    for (std::size_t i = 1; i < bytes.size() - 2; ++i) {
        check ^= bytes[i];
    }
    FUZZ_CHECK(bytes[bytes.size() - 2] == check);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkCompact(text);
    checkFrame(text);
    return 0;
}
