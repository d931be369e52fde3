#pragma once
// Mifare keys and the key file that lists keys to try: one key a line, 12 hex digits with or
// without blanks (spaces or tabs) between them; a # starts a comment to the end of the line;
// blank lines are skipped; CR LF ends a line as LF does; a UTF-8 byte order mark at the start is
// skipped. A key given twice is kept once, where it first stands.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cards/common/card_image.h"

namespace rfid::mifare {

using MifareKey = std::array<std::uint8_t, 6>;

// Bounds on what a key file can make us hold: a list of many thousand keys already takes hours
// against a card. Its lines are as long as any card file's may be (cards::kLongestImageLine).
inline constexpr std::size_t kMostKeyFileBytes = 64 * 1024;

struct KeyList {
    std::vector<MifareKey> keys;
    std::string error;  // "line 3: ...", or what is wrong with the whole text; empty when read
};

// Reads the text of a key file. A bad line refuses the whole file, naming the line; the error
// quotes nothing of the file.
KeyList parseKeyFile(std::string_view text);

// A key file listing `keys`, one a line as 12 hex digits, under a comment line; parseKeyFile
// reads it back as the same list.
std::string writeKeyFile(const std::vector<MifareKey>& keys);

// The keys an image found, each once, in the order of its sectors (key A before key B).
std::vector<MifareKey> keysFound(const cards::CardImage& image);

// The key list's presets, in the page's order.
std::vector<MifareKey> presetKeys();

// "FF FF FF FF FF FF": as the page's key lists show a key and as the builders take it.
std::string keyText(const MifareKey& key);

}  // namespace rfid::mifare
