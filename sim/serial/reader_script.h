#pragma once
// What the reader on the pseudo-terminal does, step by step, as given on the command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rfidsim::serial {

struct Step {
    enum class Kind {
        Send,   // the bytes one at a time, at the line's pace
        Burst,  // the bytes in one write, as fast as the line takes them
        Pause,  // nothing for `pauseMs`
        Close,  // the reader goes away
        Wait,   // nothing until a line comes on standard input
    };
    Kind kind = Kind::Send;
    std::vector<std::uint8_t> bytes;
    int pauseMs = 0;
    std::string text;  // the step as given
};

// "s50:12345678" is the reader's card-detection message 00 01 12 34 56 78: a first byte, the
// card type code (s50 01, ultralight 02, typeb 03, idcard 04, iso15693 05) and the identifier.
// "hex:FFFF" sends those bytes, "burst:5120" that many bytes 55 in one write, "pause:150" waits,
// "wait" waits for a line on standard input, "close" closes the line. Empty when `text` is none
// of these.
std::optional<Step> parseStep(const std::string& text);

}  // namespace rfidsim::serial
