// Console files in UTF-8 and in GB18030: read as what they are, saved back byte for byte.

#include "app/console_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using rfid::ConsoleEncoding;

// "帧数据 AA 00" CR LF "载入" CR LF as older tools write it.
const std::string kGbkFile = "\xD6\xA1\xCA\xFD\xBE\xDD AA 00\r\n\xD4\xD8\xC8\xEB\r\n";

TEST(ConsoleText, ReadsEachFileInItsEncoding) {
    const struct {
        const char* name;
        std::string bytes;
        std::string text;
        ConsoleEncoding encoding;
    } cases[] = {
        {"ascii", "AA 00 03 85 01 78 ff BB\r\n", "AA 00 03 85 01 78 ff BB\r\n",
         ConsoleEncoding::Utf8},
        {"utf-8 chinese", "帧数据 AA\r\n", "帧数据 AA\r\n", ConsoleEncoding::Utf8},
        {"utf-8 byte order mark kept",
         "\xEF\xBB\xBF"
         "AA",
         "\xEF\xBB\xBF"
         "AA",
         ConsoleEncoding::Utf8},
        {"gbk", kGbkFile, "帧数据 AA 00\r\n载入\r\n", ConsoleEncoding::Gb18030},
        // GB18030's four-byte form reaches characters GBK lacks.
        {"gb18030 four bytes", "\x81\x30\x81\x30", "\xC2\x80", ConsoleEncoding::Gb18030},
        {"gbk cut off at the end", "AA \xD6\xA1\xCA", "AA 帧\xEF\xBF\xBD",
         ConsoleEncoding::Gb18030},
        {"neither",
         "\xFF\xFF"
         "AA",
         "\xEF\xBF\xBD\xEF\xBF\xBD"
         "AA",
         ConsoleEncoding::Gb18030},
        // A surrogate written as UTF-8 is no UTF-8, so the file is read as GB18030.
        {"utf-8 surrogate", "\xED\xA0\x80", "頎\xEF\xBF\xBD", ConsoleEncoding::Gb18030},
    };
    for (const auto& each : cases) {
        const rfid::ConsoleText read = rfid::decodeConsoleFile(each.bytes);
        EXPECT_EQ(read.utf8, each.text) << each.name;
        EXPECT_EQ(read.encoding, each.encoding) << each.name;
    }
}

TEST(ConsoleText, SavesBackTheBytesItRead) {
    for (const std::string& bytes : {kGbkFile, std::string("帧 AA\r\n"), std::string()}) {
        const rfid::ConsoleText read = rfid::decodeConsoleFile(bytes);
        EXPECT_EQ(rfid::encodeConsoleFile(read.utf8, read.encoding), bytes);
    }
}

TEST(ConsoleText, EditedTextKeepsTheFilesEncoding) {
    const rfid::ConsoleText read = rfid::decodeConsoleFile(kGbkFile);
    EXPECT_EQ(rfid::encodeConsoleFile(read.utf8 + "卡€", read.encoding),
              kGbkFile + "\xBF\xA8\xA2\xE3");
}

}  // namespace
