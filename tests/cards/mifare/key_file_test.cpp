// The key file: what a line may hold, what refuses the file (naming the line), and its bounds.

#include "cards/mifare/key_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rfid::mifare {
namespace {

const MifareKey kFF = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
const MifareKey kA0 = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5};
const MifareKey k4D = {0x4D, 0x3A, 0x99, 0xC3, 0x51, 0xDD};

TEST(KeyFileTest, KeysAreRead) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<MifareKey> keys;
    };
    const Case cases[] = {
        {"compact", "FFFFFFFFFFFF\n", {kFF}},
        {"blanks, tabs and lower case", "a0 a1 a2\ta3 a4a5\n 4D3A99C351DD \n", {kA0, k4D}},
        {"comments and blank lines", "# keys\n\n  # indented\nA0A1A2A3A4A5 # MAD key\n\n", {kA0}},
        {"CR LF and no final line end", "FFFFFFFFFFFF\r\n4D3A99C351DD", {kFF, k4D}},
        {"CR alone, as old Mac editors end lines",
         "# keys\rFFFFFFFFFFFF\r4D3A99C351DD\r",
         {kFF, k4D}},
        {"byte order mark",
         "\xEF\xBB\xBF"
         "FFFFFFFFFFFF\n",
         {kFF}},
        {"a key given twice stays where it first stands",
         "4D3A99C351DD\nFFFFFFFFFFFF\n"
         "4d 3a 99 c3 51 dd\n",
         {k4D, kFF}},
    };
    for (const Case& c : cases) {
        const KeyList list = parseKeyFile(c.text);
        EXPECT_EQ(list.error, "") << c.name;
        EXPECT_EQ(list.keys, c.keys) << c.name;
    }
}

TEST(KeyFileTest, ABadLineRefusesTheFileNamingTheLine) {
    struct Case {
        const char* name;
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"eleven digits", "FFFFFFFFFFFF\nFFFFFFFFFFF\n",
         "line 2: a key is 12 hex digits (6 bytes), this line has 11"},
        {"thirteen digits, counted after CR LF lines", "# k\r\n\r\nFFFFFFFFFFFF0\r\n",
         "line 3: a key is 12 hex digits (6 bytes), this line has 13"},
        {"thirteen digits, counted after CR lines", "# k\r\rFFFFFFFFFFFF0\r",
         "line 3: a key is 12 hex digits (6 bytes), this line has 13"},
        {"a separator the file does not know", "FF:FF:FF:FF:FF:FF\n",
         "line 1: only hex digits and blanks may stand before a #"},
        {"a byte order mark inside",
         "FFFFFFFFFFFF\n\xEF\xBB\xBF"
         "FFFFFFFFFFFF\n",
         "line 2: only hex digits and blanks may stand before a #"},
        {"a NUL byte", std::string("FFFFFF\0FFFFFF\n", 14),
         "line 1: only hex digits and blanks may stand before a #"},
        {"a line too long, even as a comment", "#" + std::string(200, 'x') + "\n",
         "line 1: longer than 200 characters"},
        {"no key", "# nothing\n\n", "holds no key"},
        {"empty", "", "holds no key"},
        {"larger than the bound", std::string(64 * 1024 + 1, '\n'), "larger than 64 KiB"},
    };
    for (const Case& c : cases) {
        const KeyList list = parseKeyFile(c.text);
        EXPECT_EQ(list.error, c.error) << c.name;
        EXPECT_TRUE(list.keys.empty()) << c.name;
    }
    // the longest line allowed, and the largest file
    EXPECT_EQ(parseKeyFile("FFFFFFFFFFFF #" + std::string(186, 'x')).error, "");
    EXPECT_EQ(parseKeyFile("FFFFFFFFFFFF" + std::string(64 * 1024 - 12, '\n')).error, "");
}

TEST(KeyFileTest, PresetsInThePagesOrder) {
    EXPECT_EQ(presetKeys(),
              (std::vector<MifareKey>{kA0, {0x5C, 0x2E, 0x91, 0x7D, 0x36, 0xE4}, kFF}));
    EXPECT_EQ(keyText(k4D), "4D 3A 99 C3 51 DD");
}

}  // namespace
}  // namespace rfid::mifare
