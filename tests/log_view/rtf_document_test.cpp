#include "app/saving/rtf_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log_view/fixed_log.h"
#include "log_view/rtf_text.h"

namespace {

const std::string kHeader =
    R"({\rtf1\ansi\ansicpg936\deff0{\fonttbl{\f0\fnil\fcharset134 SimSun;}})";

struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::string body;  // between the header and the closing brace
};

TEST(RtfDocument, WritesEachLineAsAnEscapedParagraph) {
    const std::vector<Case> cases = {
        {"empty log", {}, "\\uc1\\pard\r\n"},
        {"ascii", {"12:00:01 PM  ok"}, "\\uc1\\pard\r\n12:00:01 PM  ok\\par\r\n"},
        {"rtf specials",
         {R"(a\b{c}d)"},
         "\\uc1\\pard\r\n"
         R"(a\\b\{c\}d)"
         "\\par\r\n"},
        {"tab before a letter", {"a\tb"}, "\\uc1\\pard\r\na\\tab b\\par\r\n"},
        {"cjk with signed values and trailing blanks",
         {"读取输出格式成功   "},
         "\\uc1\\pard\r\n\\u-29701?\\u21462?\\u-28781?\\u20986?\\u26684?\\u24335?\\u25104?"
         "\\u21151?   \\par\r\n"},
        {"digit right after an escape", {"读1"}, "\\uc1\\pard\r\n\\u-29701?1\\par\r\n"},
        {"16-bit boundaries",
         {"\u007f\u0080\u7fff\u8000\uffff"},
         "\\uc1\\pard\r\n\\u127?\\u128?\\u32767?\\u-32768?\\u-1?\\par\r\n"},
        {"fullwidth question mark", {"？"}, "\\uc1\\pard\r\n\\u-225?\\par\r\n"},
        {"beyond the BMP as a surrogate pair",
         {"\U0001F600"},
         "\\uc1\\pard\r\n\\u-10179?\\u-8704?\\par\r\n"},
        {"report followed by its empty line",
         {"12:00:01 PM  ok", "", "next"},
         "\\uc1\\pard\r\n12:00:01 PM  ok\\par\r\n\\par\r\nnext\\par\r\n"},
        {"control character kept", {"a\x01z"}, "\\uc1\\pard\r\na\\u1?z\\par\r\n"},
        {"malformed utf-8 as replacement characters",
         {"a\xff\xc3z\xe8\xaf"},
         "\\uc1\\pard\r\na\\u-3?\\u-3?z\\u-3?\\u-3?\\par\r\n"},
        {"overlong encoding and encoded surrogate rejected",
         {"\xc0\xaf\xed\xa0\x80"},
         "\\uc1\\pard\r\n\\u-3?\\u-3?\\u-3?\\u-3?\\u-3?\\par\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rfid::rtfDocument(c.lines), kHeader + c.body + "}") << c.name;
    }
}

TEST(RtfDocument, AFixedLogIsWrittenAsTheStoredDocumentByteForByte) {
    const std::string saved = fixed_log::savedDocument();
    ASSERT_FALSE(saved.empty()) << FIXED_LOG_RTF;
    EXPECT_EQ(rfid::rtfDocument(fixed_log::lines()), saved);

    // Many copies of it cross the stream's blocks at every kind of line: each copy's paragraphs
    // still read as in the stored document.
    const std::string_view bodyStart = "\\uc1\\pard\r\n";
    const std::size_t paragraphsAt = saved.find(bodyStart) + bodyStart.size();
    const std::string head = saved.substr(0, paragraphsAt);
    const std::string paragraphs = saved.substr(paragraphsAt, saved.size() - paragraphsAt - 1);
    constexpr int kCopies = 300;
    std::string expected = head;
    std::string streamed;
    rfid::RtfStream stream([&streamed](std::string_view bytes) {
        streamed += bytes;
        return true;
    });
    for (int copy = 0; copy < kCopies; ++copy) {
        expected += paragraphs;
        for (const std::string& line : fixed_log::lines()) {
            ASSERT_TRUE(stream.line(line));
        }
    }
    expected += '}';
    ASSERT_TRUE(stream.finish());
    EXPECT_GT(streamed.size(), std::size_t{4} << 16);
    EXPECT_EQ(streamed, expected);
}

TEST(RtfDocument, IsSevenBitAndReadsBackToTheSameLines) {
    const std::vector<std::string> lines = {
        "12:00:01 PM  读取输出格式成功   ", "", "\\{}\t；？😀 end", "  AA 00 02 83 81 BB", "",
    };
    const std::string rtf = rfid::rtfDocument(lines);
    for (char c : rtf) {
        ASSERT_LT(static_cast<unsigned char>(c), 0x80);
    }
    ASSERT_EQ(rtf.substr(0, kHeader.size()), kHeader);
    ASSERT_EQ(rtf.back(), '}');
    const auto read = rtf_text::bodyLines(
        std::string_view(rtf).substr(kHeader.size(), rtf.size() - kHeader.size() - 1));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, lines);
}

}  // namespace

namespace {

TEST(RtfStream, WritesTheSameDocumentInBlocksAndStopsAtAFailedWrite) {
    std::vector<std::string> lines;
    for (int i = 0; i < 20000; ++i) {
        lines.push_back("03:04:05 PM  卡号 " + std::to_string(i));
    }
    lines.push_back(std::string(200000, 'x'));
    std::vector<std::size_t> blocks;
    std::string streamed;
    rfid::RtfStream stream([&](std::string_view bytes) {
        blocks.push_back(bytes.size());
        streamed += bytes;
        return true;
    });
    for (const std::string& line : lines) {
        ASSERT_TRUE(stream.line(line));
    }
    ASSERT_TRUE(stream.finish());
    EXPECT_EQ(streamed, rfid::rtfDocument(lines));
    EXPECT_GT(blocks.size(), 10u);
    for (const std::size_t size : blocks) {
        EXPECT_LT(size, 100000u);
    }

    int calls = 0;
    rfid::RtfStream failing([&calls](std::string_view) { return ++calls < 2; });
    bool accepted = true;
    for (const std::string& line : lines) {
        accepted = failing.line(line);
        if (!accepted) {
            break;
        }
    }
    EXPECT_FALSE(accepted);
    EXPECT_FALSE(failing.line("more"));
    EXPECT_FALSE(failing.finish());
    EXPECT_EQ(calls, 2);
}

}  // namespace
