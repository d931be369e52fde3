#pragma once
// The ATQB, a Type B card's answer to a request, in words: its PUPI, application data and
// protocol info (bit rates, maximum frame size, protocol type, frame waiting time, what the
// application data holds, CID and NAD). The card request's reply carries it after a length byte.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rfid::typeb {

struct AtqbWords {
    std::vector<std::string> lines;  // one field a line; empty when it is no ATQB
    std::string fault;               // why it is no ATQB
};

// 50, PUPI (4), application data (4), protocol info (3 or 4 bytes).
AtqbWords atqbWords(std::span<const std::uint8_t> atqb);

// The ATQB of a card request's reply (compact hex): reply data byte 0 is its length, the ATQB
// follows; only bytes before the check byte count.
AtqbWords requestReplyWords(std::string_view reply);

}  // namespace rfid::typeb
