// What the program sees when the library file or one of its functions is missing.

#include <ostream>
#include <string>

#include "support/simulated_reader.h"

namespace rfid::testing {
namespace {

struct BrokenLibrary {
    std::string name;
    std::string path;
    std::string missing;  // the log line names it
};

void PrintTo(const BrokenLibrary& library, std::ostream* out) {
    *out << library.name;
}

class BrokenLibraries : public ::testing::TestWithParam<BrokenLibrary> {};

TEST_P(BrokenLibraries, GiveOneLineNamingFileAndWhatIsMissing) {
    const BrokenLibrary& c = GetParam();
    DynamicReaderLibrary library(c.path);
    FakeClock clock;
    std::vector<std::string> lines;
    Session session(
        library, clock, [&](auto) { clock.ticks += 10; },
        [&](std::string line) { lines.push_back(std::move(line)); });

    session.SendHex("AA00018382BB");

    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(c.path), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.missing), std::string::npos) << lines[0];
    EXPECT_EQ(session.ReceivedHex, "");
}

INSTANTIATE_TEST_SUITE_P(
    Sim, BrokenLibraries,
    ::testing::Values(BrokenLibrary{"MissingFile", "/nonexistent/librfidsim.so",
                                    "无法载入读写器库"},
                      BrokenLibrary{"MissingFunction", WRITE_ONLY_LIBRARY_PATH, "hidReadData"}),
    [](const ::testing::TestParamInfo<BrokenLibrary>& info) { return info.param.name; });

TEST(SimulatorControlOfOtherLibraries, IsUnavailableAndSaysSo) {
    for (const std::string& path :
         {std::string(WRITE_ONLY_LIBRARY_PATH), std::string("/nonexistent/librfidsim.so")}) {
        DynamicReaderLibrary library(path);
        const SimulatorControl control([&](const char* name) { return library.lookup(name); });
        EXPECT_FALSE(control.available());
        EXPECT_FALSE(control.loadField("{}").empty());
        EXPECT_FALSE(control.injectFault(SimFault::NoReply, 0, 1));
        control.reset();
        control.setLatencyMs(5);
    }
}

}  // namespace
}  // namespace rfid::testing
