#include "cards/mifare/key_file.h"

#include <algorithm>

#include "cards/mifare/block_description.h"
#include "cards/mifare/mifare_commands.h"
#include "link/hex_text.h"

namespace rfid::mifare {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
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
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    for (std::size_t number = 1; !text.empty(); ++number) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        const std::string where = "line " + std::to_string(number) + ": ";
        if (line.size() > kLongestKeyLine) {
            list = {{}, where + "longer than " + std::to_string(kLongestKeyLine) + " characters"};
            return list;
        }
        line = line.substr(0, line.find('#'));
        std::string digits;
        if (const std::string error = readLine(line, digits); !error.empty()) {
            list = {{}, where + error};
            return list;
        }
        if (!digits.empty()) {
            addOnce(list.keys, keyOf(digits));
        }
    }
    if (list.keys.empty()) {
        list.error = "holds no key";
    }
    return list;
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
