// Batch lines are cut into words as CLI11 cuts a whole line, but in linear time.

#include "cli/command_words.h"

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

namespace rfid::cli {
namespace {

using Words = std::vector<std::string>;

// CLI11's own cutting of a line given to App::parse, for comparison.
Words cli11Words(std::string line) {
    CLI::detail::trim(line);
    line = CLI::detail::find_and_modify(line, "=", CLI::detail::escape_detect);
    Words words = CLI::detail::split_up(line);
    std::erase(words, std::string());
    return words;
}

TEST(CommandWords, CutAsCli11CutsALine) {
    const struct {
        std::string line;
        Words words;
    } cases[] = {
        {"format set 0d --cr", {"format", "set", "0d", "--cr"}},
        {"  \t led\t\t16   03 \r", {"led", "16", "03"}},
        {"", {}},
        {" \t ", {}},
        {"raw 'AA 00' \"03 85\" `01 78`", {"raw", "AA 00", "03 85", "01 78"}},
        {R"(raw "say \"hi\"" x)", {"raw", R"(say "hi")", "x"}},
        {R"(raw 'it\'s' "a\\"b")", {"raw", "it's", R"(a\"b)"}},
        // the character after a closing quote is taken for a blank
        {R"(raw "AA"BB CC)", {"raw", "AA", "B", "CC"}},
        {R"(raw "AA")", {"raw", "AA"}},
        {R"(raw "unclosed AA BB)", {"raw", "unclosed AA BB"}},
        {R"(raw "" '' x)", {"raw", "x"}},
        {R"(--library="/opt/my reader.so" format get)",
         {"--library", "/opt/my reader.so", "format", "get"}},
        {"--library=/opt/reader.so format get", {"--library=/opt/reader.so", "format", "get"}},
        {R"(a="b c")", {R"(a="b)", R"(c")"}},
        {R"(="x y")", {R"(="x)", R"(y")"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(commandWords(c.line), c.words) << c.line;
        EXPECT_EQ(commandWords(c.line), cli11Words(c.line)) << c.line;
    }
}

}  // namespace
}  // namespace rfid::cli
