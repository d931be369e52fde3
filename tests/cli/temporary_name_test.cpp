// The dump file's temporary name fits whatever name the target has: the longest name a file
// system takes is 255 bytes, and ".NAME." with six random characters is 8 more.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/atomic_file.h"

namespace rfid::cli {
namespace {

std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

TEST(TemporaryNameTest, KeepsWithin255BytesAndWholeCharacters) {
    struct Case {
        std::string target;
        std::string stem;
    };
    const std::vector<Case> cases = {
        {"cards/dump.bin", "cards/.dump.bin."},
        {std::string(247, 'a'), "." + std::string(247, 'a') + "."},
        {std::string(248, 'a'), "." + std::string(247, 'a') + "."},
        {"/tmp/" + std::string(255, 'a'), "/tmp/." + std::string(247, 'a') + "."},
        // 83 characters of three bytes: the 247th byte would split the 83rd's
        {"卡/" + repeated("卡", 83), "卡/." + repeated("卡", 82) + "."},
    };
    for (const Case& c : cases) {
        const std::string stem = temporaryStem(c.target, 6).string();
        EXPECT_EQ(stem, c.stem) << c.target;
        EXPECT_LE(std::filesystem::path(stem).filename().string().size() + 6, 255u);
    }
}

}  // namespace
}  // namespace rfid::cli
