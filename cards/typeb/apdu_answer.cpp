#include "cards/typeb/apdu_answer.h"

#include <array>
#include <cstdint>
#include <utility>

#include "cards/typeb/send_data.h"
#include "link/hex_text.h"

namespace rfid::typeb {
namespace {

// Whole status words.
constexpr std::array<std::pair<std::uint16_t, std::string_view>, 24> kWords = {{
    {0x9000, "success"},
    {0x6281, "warning: part of the returned data may be corrupted"},
    {0x6282, "warning: end of file or record reached before Le bytes"},
    {0x6283, "warning: the selected file is invalidated"},
    {0x6581, "error: memory failure"},
    {0x6700, "wrong length"},
    {0x6881, "logical channel not supported"},
    {0x6882, "secure messaging not supported"},
    {0x6982, "security status not satisfied"},
    {0x6983, "authentication method blocked"},
    {0x6984, "referenced data invalidated"},
    {0x6985, "conditions of use not satisfied"},
    {0x6986, "command not allowed: no current file"},
    {0x6A80, "incorrect data in the command"},
    {0x6A81, "function not supported"},
    {0x6A82, "file or application not found"},
    {0x6A83, "record not found"},
    {0x6A84, "not enough memory space in the file"},
    {0x6A86, "incorrect P1 or P2"},
    {0x6A88, "referenced data not found"},
    {0x6B00, "wrong parameters P1 or P2"},
    {0x6D00, "instruction not supported"},
    {0x6E00, "class not supported"},
    {0x6F00, "no precise diagnosis"},
}};

// By the first byte, for words without an entry of their own.
constexpr std::array<std::pair<std::uint8_t, std::string_view>, 9> kFirstBytes = {{
    {0x62, "warning: memory unchanged"},
    {0x63, "warning: memory changed"},
    {0x64, "error: memory unchanged"},
    {0x65, "error: memory changed"},
    {0x67, "wrong length"},
    {0x68, "functions in the class byte not supported"},
    {0x69, "command not allowed"},
    {0x6A, "wrong parameters P1 or P2"},
    {0x6F, "no precise diagnosis"},
}};

}  // namespace

std::optional<ApduAnswer> apduAnswer(std::string_view reply) {
    std::vector<std::uint8_t> bytes = hexToBytes(sendDataAnswer(reply));
    if (bytes.size() < 2) {
        return std::nullopt;
    }
    ApduAnswer answer;
    answer.statusWord = static_cast<std::uint16_t>((bytes[bytes.size() - 2] << 8) | bytes.back());
    bytes.resize(bytes.size() - 2);
    answer.data = std::move(bytes);
    return answer;
}

std::string statusWordMeaning(std::uint16_t statusWord) {
    const auto first = static_cast<std::uint8_t>(statusWord >> 8);
    const auto second = static_cast<std::uint8_t>(statusWord & 0xFF);
    for (const auto& [word, meaning] : kWords) {
        if (word == statusWord) {
            return std::string(meaning);
        }
    }
    if (first == 0x61) {
        return "success, " + std::to_string(second) + " more bytes to fetch with GET RESPONSE";
    }
    if (first == 0x6C) {
        return "wrong Le: " + std::to_string(second) + " bytes are available";
    }
    if (first == 0x63 && (second & 0xF0) == 0xC0) {
        return "verification failed, " + std::to_string(second & 0x0F) + " tries left";
    }
    for (const auto& [byte, meaning] : kFirstBytes) {
        if (byte == first) {
            return std::string(meaning);
        }
    }
    return "unknown status word";
}

bool statusWordSucceeded(std::uint16_t statusWord) {
    return statusWord == 0x9000 || (statusWord >> 8) == 0x61;
}

}  // namespace rfid::typeb
