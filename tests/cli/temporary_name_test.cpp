// The dump file's temporary file: its name fits whatever name the target has (the longest name
// a file system takes is 255 bytes, and ".NAME." with six random characters is 8 more), a rename
// that fails is an error that leaves nothing behind, and a target that is no regular file takes
// several writes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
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

namespace fs = std::filesystem;

const std::vector<std::uint8_t> kBytes = {0x3E, 0x5A, 0x91, 0xC7};

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir)) {
            found.push_back(entry.path().filename().string());
        }
        return found;
    }

    fs::path dir = fs::temp_directory_path() / ("atomic-file-test-" + std::to_string(::getpid()));
};

// The target turned into a folder while the work went on: the rename fails, and that is said,
// not taken for success; the temporary file goes.
TEST_F(AtomicFileTest, AFailedRenameIsAnErrorAndLeavesNoTemporaryFile) {
    const std::string target = (dir / "dump.bin").string();
    std::string error;
    std::optional<AtomicFile> file = AtomicFile::open(target, 1024, error);
    ASSERT_TRUE(file) << error;
    EXPECT_FALSE(file->writesStraight());
    fs::create_directories(dir / "dump.bin" / "inside");
    EXPECT_EQ(file->commit(kBytes), "cannot write " + target + ": Is a directory");
    EXPECT_EQ(names(), std::vector<std::string>{"dump.bin"});
    EXPECT_TRUE(fs::is_directory(target));
}

TEST_F(AtomicFileTest, ARegularFileIsWrittenOnceAStreamAgainAndAgain) {
    const std::string target = (dir / "dump.bin").string();
    std::string error;
    std::optional<AtomicFile> regular = AtomicFile::open(target, 1024, error);
    ASSERT_TRUE(regular) << error;
    EXPECT_EQ(regular->commit(kBytes), "");
    EXPECT_EQ(regular->commit(kBytes), "cannot write " + target + ": already written");
    EXPECT_EQ(fs::file_size(target), kBytes.size());

    std::optional<AtomicFile> stream = AtomicFile::open("/dev/null", 1024, error);
    ASSERT_TRUE(stream) << error;
    EXPECT_TRUE(stream->writesStraight());
    EXPECT_EQ(stream->commit(kBytes), "");
    EXPECT_EQ(stream->commit(kBytes), "");
}

}  // namespace
}  // namespace rfid::cli
