// rfidctl listen on a pseudo-terminal played by rfidsim-serial at the pace of a real line.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/program_run.h"
#include "support/child_process.h"

namespace rfid {
namespace {

using testing::ChildProcess;
using testing::runRfidctl;
using testing::SerialReaderProcess;
using Lines = std::vector<std::string>;

constexpr const char* kS50 = "检测到S50/S70卡 卡的ID号码为： ";

std::string describe(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        text += (text.empty() ? "" : " ") + word;
    }
    return text;
}

// rfidctl listen on the reader's port; its standard error is kept in a file of its own.
struct Listener {
    explicit Listener(const std::string& port, const std::vector<std::string>& options = {})
        : errPath(std::filesystem::temp_directory_path() /
                  ("rfidctl-listen-" + std::to_string(::getpid()) + "-" + std::to_string(++runs) +
                   ".err")),
          process(arguments(port, options), errPath.string()) {}
    ~Listener() { std::filesystem::remove(errPath); }

    static std::vector<std::string> arguments(const std::string& port,
                                              const std::vector<std::string>& options) {
        std::vector<std::string> args{RFIDCTL_PATH, "listen", port};
        args.insert(args.end(), options.begin(), options.end());
        return args;
    }
    std::string err() const {
        std::ifstream file(errPath);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    static inline int runs = 0;
    std::filesystem::path errPath;
    ChildProcess process;
};

TEST(ListenTest, PrintsEachCardAsTheWindowReportsIt) {
    struct Case {
        std::vector<std::string> steps;
        std::vector<std::string> options;
        Lines out;
        // How many of the last lines come only when the port closes (a cut message).
        std::size_t atClose = 0;
        // With a "wait" step: how many lines show that listen has ended the block before it, so
        // that the reader may go on; the next bytes then start a block of their own whatever
        // the machine's load.
        std::size_t goAfter = 0;
    };
    const std::vector<Case> cases = {
        // at 9600 baud a byte comes about every millisecond
        {{"s50:12345678"}, {}, {std::string(kS50) + "12345678"}},
        {{"hex:FFFFFF", "wait", "s50:12345678"},
         {},
         {"data, no card: FF FF FF", std::string(kS50) + "12345678"},
         0,
         1},
        {{"s50:11111111", "wait", "s50:22222222"},
         {},
         {std::string(kS50) + "11111111", std::string(kS50) + "22222222"},
         0,
         1},
        // a message cut by a pause is joined with its rest (the same lines come when the
        // pieces share a block)
        {{"hex:000112", "pause:150", "hex:345678", "pause:150", "s50:12345678"},
         {},
         {std::string(kS50) + "12345678", std::string(kS50) + "12345678"}},
        {{"idcard:1122334455667788"},
         {"--baud", "115200"},
         {"中华人民共和国第二代身份证.. 身份证卡的ID号码为： 1122334455667788"}},
        {{"iso15693:E004010000000001"},
         {"--baud", "19200"},
         {"检测到ISO 15693卡 卡的ID号码为： E004010000000001"}},
        {{"hex:AA00", "wait", "s50:12345678"},
         {"--trace"},
         {" AA 00", " 00 01 12 34 56 78", std::string(kS50) + "12345678"},
         0,
         1},
        {{"s50:12345678", "wait", "hex:000112"},
         {"--json"},
         {R"({"type":"01","kind":"检测到S50/S70卡","id":"12345678","complete":true})",
          R"({"cut":"000112"})"},
         1,
         1},
        {{"hex:0002AB"},
         {"--json", "--trace"},
         {R"({"block":"0002AB"})", R"({"cut":"0002AB"})"},
         1},
        {{"hex:000112"}, {}, {"cut message, no card: 00 01 12"}, 1},
    };
    for (const Case& c : cases) {
        const std::string what = describe(c.options) + " / " + describe(c.steps);
        SerialReaderProcess reader(c.steps);
        Listener listener(reader.path(), c.options);
        Lines out;
        const auto readUpTo = [&](std::size_t count) {
            while (out.size() < count) {
                const std::optional<std::string> line = listener.process.readLine();
                if (!line) {
                    return false;
                }
                out.push_back(*line);
            }
            return true;
        };
        if (c.goAfter > 0) {
            ASSERT_TRUE(readUpTo(c.goAfter)) << what << "\n" << describe(out);
            ASSERT_TRUE(reader.go()) << what;
        }
        ASSERT_TRUE(reader.waitForStep(c.steps.back())) << what;
        // Stopped once it has printed what the blocks show, so that no block is cut short by
        // the stop; what waits for more is printed at the stop.
        ASSERT_TRUE(readUpTo(c.out.size() - c.atClose)) << what << "\n" << describe(out);
        listener.process.signal(SIGTERM);
        for (std::string& line : listener.process.restOfOutput()) {
            out.push_back(std::move(line));
        }
        EXPECT_EQ(out, c.out) << what;
        EXPECT_EQ(listener.process.wait(), 0) << what << "\n" << listener.err();
        EXPECT_EQ(listener.err(), "") << what;
    }
}

// A burst bigger than a block comes in blocks of at most 2048 bytes, none lost or repeated.
// Where the cuts fall depends on when the line delivers the bytes; the block gathering's own
// tests check the exact cuts.
TEST(ListenTest, BurstComesInBlocksOfTheLimit) {
    SerialReaderProcess reader({"burst:5120"});
    Listener listener(reader.path(), {"--trace"});
    ASSERT_TRUE(reader.waitForStep("burst:5120"));
    std::size_t bytes = 0;
    while (bytes < 5120) {
        const std::optional<std::string> line = listener.process.readLine();
        ASSERT_TRUE(line) << bytes << " bytes so far";
        ASSERT_EQ(line->size() % 3, 0u) << *line;
        const std::size_t count = line->size() / 3;
        EXPECT_LE(count, 2048u);
        for (std::size_t at = 0; at < line->size(); at += 3) {
            ASSERT_EQ(line->substr(at, 3), " 55") << at;
        }
        bytes += count;
    }
    EXPECT_EQ(bytes, 5120u);
    listener.process.signal(SIGTERM);
    EXPECT_EQ(listener.process.restOfOutput(), Lines{});
    EXPECT_EQ(listener.process.wait(), 0) << listener.err();
}

// Stopped while a message is still being gathered, it prints what had arrived first. SIGHUP,
// its terminal closed, ends it as the others do, so that its lock file goes.
TEST(ListenTest, StopsCleanlyOnSignalsPrintingWhatArrived) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SerialReaderProcess reader({"s50:12345678", "pause:10000"});
        Listener listener(reader.path());
        ASSERT_TRUE(reader.waitForStep("s50:12345678"));
        listener.process.signal(signal);
        EXPECT_EQ(listener.process.restOfOutput(), Lines{std::string(kS50) + "12345678"}) << signal;
        EXPECT_EQ(listener.process.wait(), 0) << signal;
        EXPECT_EQ(listener.err(), "");
        // The port was let go of.
        EXPECT_TRUE(reader.process().waitForLine("closed"));
    }
}

// Listening to a quiet line costs next to nothing; a lost port ends the listening at once.
TEST(ListenTest, AQuietLineCostsNothingAndALostPortEndsWithStatus2) {
    SerialReaderProcess reader({"s50:12345678", "pause:1500", "close"});
    Listener listener(reader.path());
    EXPECT_EQ(listener.process.readLine(), std::string(kS50) + "12345678");
    const auto before = listener.process.cpuTimeSoFar();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_LT(listener.process.cpuTimeSoFar() - before, std::chrono::milliseconds(100));

    ASSERT_TRUE(reader.waitForStep("close"));
    EXPECT_EQ(listener.process.restOfOutput(), Lines{});
    EXPECT_EQ(listener.process.wait(), 2);
    const std::string err = listener.err();
    EXPECT_NE(err.find(reader.path() + " was lost"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST(ListenTest, APortHeldByAnotherListenerIsRefused) {
    SerialReaderProcess reader({"s50:12345678", "pause:10000"});
    Listener first(reader.path());
    // The first listener has the port: it reports the card.
    ASSERT_EQ(first.process.readLine(), std::string(kS50) + "12345678");
    Listener second(reader.path());
    EXPECT_EQ(second.process.wait(), 2);
    EXPECT_NE(second.err().find("in use by another program"), std::string::npos) << second.err();
    first.process.signal(SIGTERM);
    EXPECT_EQ(first.process.wait(), 0);
}

// Cards that cannot be printed are lost to the operator: the listening ends with 74 and the
// reason, as every other command does.
TEST(ListenTest, OutputThatCannotBeWrittenEndsWithStatus74) {
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    SerialReaderProcess reader({"s50:12345678", "pause:10000"});
    const std::filesystem::path errPath =
        std::filesystem::temp_directory_path() /
        ("rfidctl-listen-full-" + std::to_string(::getpid()) + ".err");
    ChildProcess listener({"/bin/sh", "-c", std::string("exec \"$0\" listen \"$1\" >/dev/full"),
                           RFIDCTL_PATH, reader.path()},
                          errPath.string());
    EXPECT_EQ(listener.wait(), 74);
    std::ifstream file(errPath);
    const std::string err((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(err, "rfidctl listen: cannot write to standard output: No space left on device\n");
    std::filesystem::remove(errPath);
}

TEST(ListenTest, WrongUsageAndMissingPorts) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string says;
    };
    const std::vector<Case> cases = {
        {{"listen"}, 64, "PORT"},
        {{"listen", "/dev/null", "--baud", "4800"}, 64, "4800 is not a rate of the reader"},
        {{"--sim", "listen", "/dev/null"}, 64, "listen only reads a serial port"},
        {{"listen", "/dev/null", "--address", "01"}, 64, "listen only reads a serial port"},
        {{"listen", "/nonexistent/ttyUSB9"}, 2, "cannot open /nonexistent/ttyUSB9: no such port"},
        {{"listen", "/dev/null"}, 2, "not a serial port"},
        {{"listen", "/dev/ptmx"},
         2,
         "cannot open /dev/ptmx: it is the pseudo-terminal multiplexer"},
        {{"batch", "-"}, 64, "line 1: listen runs until stopped"},
    };
    for (const Case& c : cases) {
        const auto run = runRfidctl(c.args, "listen /dev/ttyUSB0\n");
        EXPECT_EQ(run.status, c.status) << describe(c.args) << "\n" << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << describe(c.args) << "\n" << run.err;
        EXPECT_EQ(run.out, "") << describe(c.args);
    }
}

}  // namespace
}  // namespace rfid
