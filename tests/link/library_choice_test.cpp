#include "link/library_choice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "link/reader_library.h"

namespace rfid {
namespace {

namespace fs = std::filesystem;

class LibraryChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("rfid-choice-" + std::to_string(::getpid()));
        fs::create_directories(dir / "bin");
        fs::create_directories(dir / "lib");
        std::ofstream(dir / "bin" / kSimulatorLibraryFile) << "x";
        std::ofstream(dir / "lib" / kDeviceLibraryFile) << "x";
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(LibraryChoiceTest, OptionThenSimulatorThenEnvironmentThenDevice) {
    const std::string bin = (dir / "bin").string();
    const std::string sim = (dir / "bin" / kSimulatorLibraryFile).string();
    const std::string device = (dir / "lib" / kDeviceLibraryFile).string();
    struct Case {
        std::optional<std::string> option;
        bool simulator;
        const char* environment;
        std::string expected;
    };
    const Case cases[] = {
        {"/opt/mine.so", true, "/env.so", "/opt/mine.so"},
        {std::nullopt, true, "/env.so", sim},
        {std::nullopt, false, "/env.so", "/env.so"},
        {std::nullopt, false, "", device},
        {std::nullopt, false, nullptr, device},
        {std::string(), false, nullptr, device},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(chooseReaderLibrary(c.option, c.simulator, c.environment, bin), c.expected);
    }
}

TEST_F(LibraryChoiceTest, InstalledFolderWinsOverAnEarlierInstallationInLib) {
    const fs::path installed = (dir / "bin" / kInstalledLibraryFolder).lexically_normal();
    ASSERT_NE(installed, (dir / "lib").lexically_normal());
    fs::create_directories(installed);
    std::ofstream(installed / kDeviceLibraryFile) << "x";
    EXPECT_EQ(chooseReaderLibrary(std::nullopt, false, nullptr, (dir / "bin").string()),
              (installed / kDeviceLibraryFile).string());
}

TEST_F(LibraryChoiceTest, DefaultNotFoundBesideTheProgramIsLeftToTheLibrarySearch) {
    EXPECT_EQ(chooseReaderLibrary(std::nullopt, false, nullptr, "/nonexistent"),
              kDeviceLibraryFile);
    EXPECT_EQ(chooseReaderLibrary(std::nullopt, true, nullptr, ""), kSimulatorLibraryFile);
}

TEST(DynamicReaderLibrary, MissingFileIsReportedByNameWithoutCalling) {
    DynamicReaderLibrary library("/nonexistent/librfid-missing.so");
    unsigned char bytes[6] = {0xAA, 0x00, 0x01, 0x83, 0x82, 0xBB};
    const LibraryCall call = library.write(bytes, 6);
    EXPECT_FALSE(call.reached);
    EXPECT_NE(call.problem.find("/nonexistent/librfid-missing.so"), std::string::npos);
    EXPECT_EQ(library.lookup("hidWriteData"), nullptr);
}

}  // namespace
}  // namespace rfid
