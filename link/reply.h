#pragma once
// Reading a reply held as compact upper-case hex text: fields stand at fixed 1-based character
// positions (1-2 AA, 3-4 address, 5-6 length, 7-8 status, 9-10 error code or first data byte).

#include <cstddef>
#include <string>
#include <string_view>

namespace rfid {

// Characters `first` to `last` (1-based, inclusive); shorter or empty where the text ends
// before them, never an error.
std::string chars(std::string_view text, std::size_t first, std::size_t last);

// Characters `first` onwards, at most `count` of them.
std::string charsFrom(std::string_view text, std::size_t first, std::size_t count);

// Reply data byte n is the n-th byte after the status (from 0), at characters 9+2n and 10+2n.
// Bytes `first` to `last` as their hex digits; shorter or empty where the reply ends before them.
std::string replyData(std::string_view reply, std::size_t first, std::size_t last);

// Reply data from byte `first` to the last byte before the XOR check: the reply's last four
// characters are the check byte and BB, whatever its length byte says. Empty when the reply
// ends before it.
std::string replyDataToCheck(std::string_view reply, std::size_t first);

enum class Outcome {
    NoReply,  // nothing received
    Success,  // status 00
    Failure,  // status 01, error code at 9-10
    Damaged,  // any other status
};

Outcome classifyReply(std::string_view receivedHex);

}  // namespace rfid
