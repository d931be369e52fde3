#include "cards/mifare/key_file.h"

#include <algorithm>

#include "cards/common/image_lines.h"
#include "cards/mifare/block_description.h"
#include "cards/mifare/mifare_commands.h"
#include "link/hex_text.h"

namespace rfid::mifare {
namespace {

constexpr std::size_t kKeyDigits = 12;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

void addOnce(std::vector<MifareKey>& keys, const MifareKey& key) {
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
        keys.push_back(key);
    }
}

MifareKey keyOf(std::string_view digits) {
    MifareKey key{};
    const std::vector<std::uint8_t> bytes = hexToBytes(digits);
    std::copy_n(bytes.begin(), key.size(), key.begin());
    return key;
}

// The key on one line (comment and line end already cut off), or the error without the line
// number; an empty key and no error for a blank line.
std::string readLine(std::string_view line, std::string& digits) {
    for (const char c : line) {
        if (isHexDigit(c)) {
            digits += c;
        } else if (!isBlank(c)) {
            return "only hex digits and blanks may stand before a #";
        }
    }
    if (!digits.empty() && digits.size() != kKeyDigits) {
        return "a key is 12 hex digits (6 bytes), this line has " + std::to_string(digits.size());
    }
    return {};
}

}  // namespace

KeyList parseKeyFile(std::string_view text) {
    KeyList list;
    if (text.size() > kMostKeyFileBytes) {
        list.error = "larger than " + std::to_string(kMostKeyFileBytes / 1024) + " KiB";
        return list;
    }
    const std::string error = cards::forEachLine(text, [&list](std::string_view line) {
        line = line.substr(0, line.find('#'));
        std::string digits;
        std::string lineError = readLine(line, digits);
        if (lineError.empty() && !digits.empty()) {
            addOnce(list.keys, keyOf(digits));
        }
        return lineError;
    });
    if (!error.empty()) {
        return {{}, error};
    }
    if (list.keys.empty()) {
        list.error = "holds no key";
    }
    return list;
}

std::string writeKeyFile(const std::vector<MifareKey>& keys) {
    std::string text = "# Mifare keys, one a line\n";
    for (const MifareKey& key : keys) {
        text += bytesToHex(key.data(), key.size()) + "\n";
    }
    return text;
}

std::vector<MifareKey> keysFound(const cards::CardImage& image) {
    std::vector<MifareKey> keys;
    for (const cards::SectorFacts& sector : image.sectors) {
        for (const std::optional<cards::SectorKey>& key : {sector.keyA, sector.keyB}) {
            if (key) {
                addOnce(keys, *key);
            }
        }
    }
    return keys;
}

std::vector<MifareKey> presetKeys() {
    std::vector<MifareKey> keys;
    for (const std::string_view preset : kKeyPresets) {
        addOnce(keys, keyOf(keepHexDigits(preset)));
    }
    return keys;
}

std::string keyText(const MifareKey& key) {
    return spacedHex(key);
}

}  // namespace rfid::mifare
