// Batch input is read a piece at a time, and a line over the bound is refused as soon as it is
// seen.

#include "cli/batch_lines.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace rfid::cli {
namespace {

using Lines = std::vector<std::pair<int, std::string>>;

class BatchLinesTest : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string file(const std::string& text) {
        std::filesystem::create_directories(dir_);
        const std::filesystem::path path = dir_ / std::to_string(++files_);
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    // The lines read, or the error text.
    std::pair<Lines, std::string> read(const std::string& source) {
        try {
            Lines lines;
            for (BatchLine& line : readBatchLines(source)) {
                lines.emplace_back(line.number, std::move(line.text));
            }
            return {lines, {}};
        } catch (const CLI::ValidationError& error) {
            return {{}, error.what()};
        }
    }

private:
    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("batch-lines-test-" + std::to_string(::getpid()));
    int files_ = 0;
};

TEST_F(BatchLinesTest, LinesAreNumberedAndCommentsLeftOut) {
    const std::string longest(kLongestBatchLine, 'x');
    const struct {
        const char* name;
        std::string text;
        Lines lines;
    } cases[] = {
        {"plain", "a\nb\n", {{1, "a"}, {2, "b"}}},
        {"no final line feed", "a\nb", {{1, "a"}, {2, "b"}}},
        {"CR LF", "a\r\n\r\nb\r\n", {{1, "a"}, {3, "b"}}},
        {"comments and blanks",
         "# c\n  \t\n  # c\nx # not a comment\n",
         {{4, "x # not a comment"}}},
        {"empty", "", {}},
        {"byte order mark",
         "\xEF\xBB\xBF"
         "a\nb\n",
         {{1, "a"}, {2, "b"}}},
        {"byte order mark before a comment", "\xEF\xBB\xBF# c\nb", {{2, "b"}}},
        {"a mark past the start is the line's",
         "a\n\xEF\xBB\xBF"
         "b",
         {{1, "a"},
          {2,
           "\xEF\xBB\xBF"
           "b"}}},
        {"longest",
         longest + "\n" + longest + "\r\n" + longest,
         {{1, longest}, {2, longest}, {3, longest}}},
        // longer than one piece read
        {"many lines", std::string(200000, '\n') + "z", {{200001, "z"}}},
    };
    for (const auto& c : cases) {
        const auto [lines, error] = read(file(c.text));
        EXPECT_EQ(error, "") << c.name;
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

TEST_F(BatchLinesTest, ALineOverTheBoundIsRefusedByNumber) {
    const std::string over(kLongestBatchLine + 1, 'x');
    const struct {
        const char* name;
        std::string source;
        std::string error;
    } cases[] = {
        {"last line", file("a\n" + over), "line 2: longer than 4096 bytes"},
        {"with its line feed", file("a\nb\n" + over + "\nc\n"), "line 3: longer than 4096 bytes"},
        {"a CR too many", file(over + "\r\n"), "line 1: longer than 4096 bytes"},
        {"over several pieces", file("a\n" + std::string(1000000, 'x')), "line 2: longer than"},
        {"no line feed ever", "/dev/zero", "line 1: longer than 4096 bytes"},
    };
    for (const auto& c : cases) {
        const auto [lines, error] = read(c.source);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

TEST_F(BatchLinesTest, UnreadableSourcesAreNamed) {
    const std::string folder = std::filesystem::temp_directory_path().string();
    EXPECT_NE(read(folder).second.find("cannot read " + folder + ": it is a folder"),
              std::string::npos);
    EXPECT_NE(read("/nonexistent/batch.txt").second.find("/nonexistent/batch.txt: No such file"),
              std::string::npos);
}

}  // namespace
}  // namespace rfid::cli
