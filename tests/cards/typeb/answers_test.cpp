// A Type B card's answers in words: the ATQB of a card request's reply, field by field, and why
// a reply holds none; an APDU answer's status word and its meaning.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/typeb/apdu_answer.h"
#include "cards/typeb/atqb.h"

namespace rfid::typeb {
namespace {

using Lines = std::vector<std::string>;

TEST(TypeBAnswersTest, AtqbInWords) {
    struct Case {
        const char* name;
        std::string reply;
        Lines lines;
        std::string fault;
    };
    const Case cases[] = {
        {"every bit rate, frame code C, not -4, FWI 14, coded application data, CID and NAD",
         "AA000E000C"
         "50 01020304 3A5B0C02 FF C0 EF"
         "00BB",
         {"PUPI: 01 02 03 04", "application data: 3A 5B 0C 02 (AFI 3A)",
          "bit rates: 106 kbit/s; card to reader also 212, 424, 848 kbit/s; reader to card also "
          "212, 424, 848 kbit/s; the same rate both ways; reserved bit 4 set",
          "maximum frame size: 4096 bytes (code C)", "protocol type: not ISO/IEC 14443-4 (0)",
          "FWI: 14 (frame waiting time 4949.0 ms)",
          "options: application data in a reserved coding; CID supported; NAD supported"},
         ""},
        {"one rate each way, frame code 0, FWI 0, the extended byte",
         "AA000F000D"
         "50 41300A10 00000000 41 01 04 20"
         "00BB",
         {"PUPI: 41 30 0A 10", "application data: 00 00 00 00 (AFI 00, every family)",
          "bit rates: 106 kbit/s; card to reader also 848 kbit/s; reader to card also 212 kbit/s",
          "maximum frame size: 16 bytes (code 0)", "protocol type: ISO/IEC 14443-4 (1)",
          "FWI: 0 (frame waiting time 0.3 ms)",
          "options: application data coded as AFI, CRC_B of the AIDs, applications; no CID; no "
          "NAD",
          "extended byte: 20"},
         ""},
        {"reserved frame code and FWI 15",
         "AA000E000C"
         "50 41300A10 00000000 00 D1 F0"
         "00BB",
         {"PUPI: 41 30 0A 10", "application data: 00 00 00 00 (AFI 00, every family)",
          "bit rates: 106 kbit/s only, both ways", "maximum frame size: reserved code D",
          "protocol type: ISO/IEC 14443-4 (1)", "FWI: 15, reserved",
          "options: application data proprietary; no CID; no NAD"},
         ""},
        {"not 50",
         "AA000E000C"
         "60 41300A10 00000000 008171"
         "00BB",
         {},
         "an ATQB starts with 50; this starts with 60"},
        {"too short",
         "AA000500035041300"
         "0BB",
         {},
         "an ATQB is 12 or 13 bytes; 3 were received"},
        {"length byte disagrees",
         "AA000E000D"
         "50 41300A10 00000000 008171"
         "00BB",
         {},
         "the length byte says 13 bytes, the reply holds 12"},
        {"no data", "AA00010001BB", {}, "the reply holds no data"},
        {"nothing", "", {}, "the reply holds no data"},
    };
    for (const Case& c : cases) {
        std::string compact;
        for (const char ch : c.reply) {
            if (ch != ' ') {
                compact += ch;
            }
        }
        const AtqbWords words = requestReplyWords(compact);
        EXPECT_EQ(words.lines, c.lines) << c.name;
        EXPECT_EQ(words.fault, c.fault) << c.name;
    }
}

// The frame size each code of the ATQB's protocol byte stands for (ISO/IEC 14443-3); D to F
// are reserved.
TEST(TypeBAnswersTest, EveryFrameSizeCode) {
    const std::vector<std::string> sizes = {"16",  "24",  "32",  "40",   "48",   "64",  "96",
                                            "128", "256", "512", "1024", "2048", "4096"};
    const std::string digits = "0123456789ABCDEF";
    for (std::size_t code = 0; code < digits.size(); ++code) {
        const std::string reply =
            "AA000E000C5041300A100000000000" + digits.substr(code, 1) + "10000BB";
        const AtqbWords words = requestReplyWords(reply);
        ASSERT_EQ(words.fault, "") << code;
        ASSERT_GE(words.lines.size(), 4u) << code;
        EXPECT_EQ(words.lines[3],
                  code < sizes.size()
                      ? "maximum frame size: " + sizes[code] + " bytes (code " +
                            digits.substr(code, 1) + ")"
                      : "maximum frame size: reserved code " + digits.substr(code, 1))
            << code;
    }
}

// Every status word with a meaning of its own (ISO/IEC 7816-4), and the groups that words
// without one fall back to by their first byte.
TEST(TypeBAnswersTest, EveryStatusWordMeaning) {
    const std::pair<std::uint16_t, const char*> cases[] = {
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
        // by the first byte
        {0x6200, "warning: memory unchanged"},
        {0x6300, "warning: memory changed"},
        {0x6400, "error: memory unchanged"},
        {0x6500, "error: memory changed"},
        {0x6701, "wrong length"},
        {0x6800, "functions in the class byte not supported"},
        {0x6892, "functions in the class byte not supported"},
        {0x6900, "command not allowed"},
        {0x6A00, "wrong parameters P1 or P2"},
        {0x6F01, "no precise diagnosis"},
        {0x6B01, "unknown status word"},
        {0x9001, "unknown status word"},
    };
    for (const auto& [word, meaning] : cases) {
        EXPECT_EQ(statusWordMeaning(word), meaning) << std::hex << word;
    }
}

TEST(TypeBAnswersTest, StatusWords) {
    const struct {
        const char* reply;
        std::vector<std::uint8_t> data;
        std::uint16_t word;
        const char* meaning;
        bool succeeded;
    } cases[] = {
        {"AA000B00A1B2C3D4E5F60718900000BB",
         {0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6, 0x07, 0x18},
         0x9000,
         "success",
         true},
        {"AA0003006A8200BB", {}, 0x6A82, "file or application not found", false},
        {"AA000300611000BB", {}, 0x6110, "success, 16 more bytes to fetch with GET RESPONSE", true},
        {"AA0003006C0800BB", {}, 0x6C08, "wrong Le: 8 bytes are available", false},
        {"AA00030063C200BB", {}, 0x63C2, "verification failed, 2 tries left", false},
        {"AA000300690100BB", {}, 0x6901, "command not allowed", false},
        {"AA000300123400BB", {}, 0x1234, "unknown status word", false},
    };
    for (const auto& c : cases) {
        const std::optional<ApduAnswer> answer = apduAnswer(c.reply);
        ASSERT_TRUE(answer) << c.reply;
        EXPECT_EQ(answer->data, c.data) << c.reply;
        EXPECT_EQ(answer->statusWord, c.word) << c.reply;
        EXPECT_EQ(statusWordMeaning(c.word), c.meaning) << c.reply;
        EXPECT_EQ(statusWordSucceeded(c.word), c.succeeded) << c.reply;
    }
    // An answer shorter than a status word: an ATQB cut short, or nothing.
    EXPECT_FALSE(apduAnswer("AA000200900BBB"));
    EXPECT_FALSE(apduAnswer("AA00010001BB"));
    EXPECT_FALSE(apduAnswer(""));
}

}  // namespace
}  // namespace rfid::typeb
