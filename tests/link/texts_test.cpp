#include <gtest/gtest.h>

#include <cstdint>

#include "link/falsereason.h"
#include "link/log_line.h"
#include "link/reply.h"
#include "link/time_stamp.h"
#include "link/utf8_validity.h"

namespace rfid {
namespace {

TEST(Falsereason, MatchesWholeCodeWithItsCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"83", "卡不存在...."},
        {"82", "通讯超时 ...."},
        {"10", "输入的参数大于最大允许范围，溢出....."},
        {"89", "The parameter of the command or the Format of the command Erro..."},
        {"8A", "在块初始化中出现错误..."},
        {"8F", "读写设备接收到了未定义的命令....."},
        {"96", "写操作不成功...."},
        {"8a", ""},
        {"00", ""},
        {"", ""},
        {"01", ""},
        {"0F", ""},
        {"8", ""},
        {"830", ""},
    };
    for (const auto& [code, text] : cases) {
        EXPECT_EQ(falsereason(code), text) << code;
    }
}

TEST(TimeStamp, UsesTwelveHourClock) {
    const std::pair<LocalTime, const char*> cases[] = {
        {{2024, 1, 1, 0, 5, 9}, "12:05:09 AM"},    {{2024, 1, 1, 13, 45, 0}, "01:45:00 PM"},
        {{2024, 1, 1, 12, 0, 0}, "12:00:00 PM"},   {{2024, 1, 1, 11, 59, 59}, "11:59:59 AM"},
        {{2024, 1, 1, 23, 59, 59}, "11:59:59 PM"},
    };
    for (const auto& [time, text] : cases) {
        EXPECT_EQ(timeStamp(time), text);
    }
}

TEST(ClockPanelText, FramesDateAndTimeWithThreeBlanks) {
    EXPECT_EQ(clockPanelText({2024, 3, 5, 14, 7, 9}), "   2024.03.05   02:07:09 PM   ");
}

TEST(ReplyFields, CutByOneBasedPositionsAndShortenAtTheEnd) {
    const std::string reply = "AA0002018380BB";
    EXPECT_EQ(chars(reply, 7, 8), "01");
    EXPECT_EQ(chars(reply, 9, 10), "83");
    EXPECT_EQ(chars(reply, 13, 20), "BB");
    EXPECT_EQ(chars(reply, 15, 16), "");
    EXPECT_EQ(chars("", 1, 2), "");
    EXPECT_EQ(charsFrom(reply, 11, 100), "80BB");
}

TEST(ReplyData, TakesBytesByPositionAndShortensAtTheEnd) {
    struct Case {
        const char* reply;
        std::size_t first;
        std::size_t last;  // SIZE_MAX: up to the check byte
        const char* field;
    };
    const Case cases[] = {
        // Two data bytes 11 22, check 33.
        {"AA000300112233BB", 0, 0, "11"},
        {"AA000300112233BB", 0, 1, "1122"},
        {"AA000300112233BB", 1, SIZE_MAX, "22"},
        {"AA000300112233BB", 0, SIZE_MAX, "1122"},
        {"AA000300112233BB", 2, SIZE_MAX, ""},
        // Past the end: short or empty, never an error.
        {"AA000300112233", 1, 4, "2233"},
        {"AA000300", 0, 3, ""},
        {"AA0003001", 0, 0, "1"},
        // The check is found from the end, whatever the length byte claims.
        {"AA00FF00112233445566BB", 0, SIZE_MAX, "1122334455"},
        {"AA0002", 0, SIZE_MAX, ""},
        {"BB", 0, SIZE_MAX, ""},
        {"", 0, SIZE_MAX, ""},
    };
    for (const auto& c : cases) {
        const std::string field = c.last == SIZE_MAX ? replyDataToCheck(c.reply, c.first)
                                                     : replyData(c.reply, c.first, c.last);
        EXPECT_EQ(field, c.field) << c.reply << " bytes " << c.first << " to " << c.last;
    }
}

TEST(ClassifyReply, ReadsStatusAtCharactersSevenAndEight) {
    const std::pair<const char*, Outcome> cases[] = {
        {"", Outcome::NoReply},
        {"AA0002001113BB", Outcome::Success},
        {"AA0002018380BB", Outcome::Failure},
        {"AA0002021113BB", Outcome::Damaged},
        {"AA00", Outcome::Damaged},
    };
    for (const auto& [reply, outcome] : cases) {
        EXPECT_EQ(classifyReply(reply), outcome) << reply;
    }
}

TEST(DisplayLines, LineBreaksInsideALineBecomeLinesOfTheView) {
    using Lines = std::vector<std::string_view>;
    EXPECT_EQ(displayLines("text"), (Lines{"text"}));
    EXPECT_EQ(displayLines("text\r\n"), (Lines{"text", ""}));
    EXPECT_EQ(displayLines("\r\n"), (Lines{"", ""}));
    EXPECT_EQ(displayLines("\r"), (Lines{"", ""}));
    EXPECT_EQ(displayLines("a\rb\nc"), (Lines{"a", "b", "c"}));
    EXPECT_EQ(displayLines(""), (Lines{""}));
}

// Text from files and arguments in a message: characters stay, what is no character or steers a
// terminal is escaped, and the result is always UTF-8.
TEST(PrintableText, EscapesWhatIsNoCharacterAndControls) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain ASCII", "plain ASCII"},
        {"卡号 ü €", "卡号 ü €"},
        {"tab\tand\nline feed", "tab\tand\nline feed"},
        {"\xFF\xFE", "\\xFF\\xFE"},
        {"\xC3(", "\\xC3("},                      // a lead byte without its continuation
        {"\xE5\x8D", "\\xE5\\x8D"},               // a character cut short
        {"\xC0\xAF", "\\xC0\\xAF"},               // an overlong "/"
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},      // a surrogate
        {"\x1B[2J\r\x7F", "\\x1B[2J\\x0D\\x7F"},  // a terminal's escape, CR, DEL
        {std::string("a\0b", 3), "a\\x00b"},
        {"", ""},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(printableText(bytes), text) << text;
        EXPECT_TRUE(isValidUtf8(printableText(bytes))) << text;
    }
}

}  // namespace
}  // namespace rfid
