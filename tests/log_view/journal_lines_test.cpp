#include "app/journal/journal_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rfid {
namespace {

std::vector<std::string> split(const std::vector<std::string>& blocks, std::size_t limit) {
    std::vector<std::string> lines;
    JournalLines reader([&lines](std::string_view line) { lines.emplace_back(line); }, limit);
    for (const std::string& block : blocks) {
        reader.add(block);
    }
    reader.finish();
    return lines;
}

TEST(JournalLinesTest, LinesComeWholeAndLongOnesAreCutAndMarked) {
    struct Case {
        const char* what;
        std::vector<std::string> blocks;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"lines across blocks", {"ab\ncd", "ef\n\ngh\n"}, {"ab", "cdef", "", "gh"}},
        {"a last line without its line break", {"ab\ncd"}, {"ab", "cd"}},
        {"a line at the bound", {"12345678\n"}, {"12345678"}},
        {"a line past the bound, in pieces",
         {"1234", "56789", "ABC\nok\n"},
         {"12345678" + cutLineMark(4), "ok"}},
        {"a long last line without its line break", {"123456789"}, {"12345678" + cutLineMark(1)}},
        // the bound falls after two of the second 读's three bytes
        {"the bound inside a character", {"abc读读\n"}, {"abc读" + cutLineMark(3)}},
        {"the bound just after a character", {"ab读读x\n"}, {"ab读读" + cutLineMark(1)}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(split(c.blocks, 8), c.lines) << c.what;
    }
}

}  // namespace
}  // namespace rfid
