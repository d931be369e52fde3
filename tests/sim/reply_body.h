#pragma once
// The part of a reply frame a card test looks at: the status byte and the data after it, as
// compact upper-case hex. The frame around them is checked here, once for every test.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "link/hex_text.h"

namespace rfid::testing {

// Status and data of the reply frame `frameHex`; a frame with a wrong marker, length or check
// byte comes back whole behind "bad frame: ", so that no comparison can pass on it.
inline std::string replyBody(std::string_view frameHex) {
    const std::vector<std::uint8_t> frame = hexToBytes(frameHex);
    bool whole = frame.size() >= 6 && frame.front() == 0xAA && frame.back() == 0xBB &&
                 frame[2] + 5u == frame.size();
    if (whole) {
        std::uint8_t check = 0;
        for (std::size_t i = 1; i + 2 < frame.size(); ++i) {
            check ^= frame[i];
        }
        whole = check == frame[frame.size() - 2];
    }
    if (!whole) {
        return "bad frame: " + std::string(frameHex);
    }
    return bytesToHex(frame.data() + 3, frame.size() - 5);
}

// Expected bodies are written with blanks and bars between their parts: "00 | 11223344".
inline std::string compact(std::string_view text) {
    return keepHexDigits(text);
}

}  // namespace rfid::testing
