#pragma once
// A card's answer to an APDU, read from a send-data reply: its data, then the two bytes of its
// status word, and what the status word means.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rfid::typeb {

struct ApduAnswer {
    std::vector<std::uint8_t> data;
    std::uint16_t statusWord = 0;
};

// The answer between the reply's status and its check byte; nothing when it is shorter than a
// status word.
std::optional<ApduAnswer> apduAnswer(std::string_view reply);

// "success", "wrong length", "file or application not found" …; by its first byte where the
// whole word has no entry.
std::string statusWordMeaning(std::uint16_t statusWord);

// Whether the command was carried out: 90 00, or 61 xx (more data waits).
bool statusWordSucceeded(std::uint16_t statusWord);

}  // namespace rfid::typeb
