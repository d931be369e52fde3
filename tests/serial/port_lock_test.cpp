#include "serial/port_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace rfid::serial {
namespace {

namespace fs = std::filesystem;

// A process id that no process has: a child that has ended and been waited for.
pid_t endedProcess() {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return child;
}

class PortLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("rfid-port-lock-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    void writeLock(const std::string& name, const std::string& text) const {
        std::ofstream(folder / name) << text;
    }
    std::vector<std::string> folders() const { return {folder.string()}; }

    fs::path folder;
};

TEST(LockFileNameTest, NamesFollowTheDevicePath) {
    EXPECT_EQ(lockFileName("/dev/ttyUSB0"), "LCK..ttyUSB0");
    EXPECT_EQ(lockFileName("/dev/pts/3"), "LCK..pts_3");
    EXPECT_EQ(lockFileName("/tmp/ttyV0"), "LCK.._tmp_ttyV0");
}

TEST_F(PortLockTest, HolderIsALiveProcessNamedByTheLockFile) {
    struct Case {
        const char* what;
        std::string text;  // of LCK..ttyUSB0; empty: no file
        pid_t holder;
    };
    const pid_t self = ::getpid();
    const std::vector<Case> cases = {
        {"no lock file", "", 0},
        {"as Qt writes it", std::to_string(self) + "\nrfid\nhost\n", self},
        {"as UUCP tools write it", "     " + std::to_string(self) + "\n", self},
        {"a process that has ended", std::to_string(endedProcess()) + "\n", 0},
        {"no number", "locked\n", 0},
        {"a number no process can have", "99999999999\n", 0},
    };
    for (const Case& c : cases) {
        fs::remove(folder / "LCK..ttyUSB0");
        if (!c.text.empty()) {
            writeLock("LCK..ttyUSB0", c.text);
        }
        EXPECT_EQ(portHolder("/dev/ttyUSB0", folders()), c.holder) << c.what;
    }
}

TEST_F(PortLockTest, ALockMarksThePortUntilItEnds) {
    {
        const PortLock lock("/dev/ttyUSB0", folders());
        ASSERT_TRUE(lock.taken());
        EXPECT_EQ(portHolder("/dev/ttyUSB0", folders()), ::getpid());
        // Held, even by this very program: a second opening would share the bytes.
        const PortLock second("/dev/ttyUSB0", folders());
        EXPECT_FALSE(second.taken());
        EXPECT_EQ(second.holder(), ::getpid());
        EXPECT_EQ(portHolder("/dev/ttyUSB1", folders()), 0);
    }
    EXPECT_FALSE(fs::exists(folder / "LCK..ttyUSB0"));
}

// A signal that ends the program (the window's SIGTERM at logout, a closed terminal) takes its
// locks with it: left behind, a lock would name a process id that may later be another
// program's. The program still ends by the signal.
TEST_F(PortLockTest, EndingSignalsRemoveTheLocks) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const PortLock first("/dev/ttyUSB0", folders());
            const PortLock second("/dev/pts/3", folders());
            const char taken = first.taken() && second.taken() ? 'y' : 'n';
            if (::write(ready[1], &taken, 1) != 1) {
                ::_exit(2);
            }
            ::pause();
            ::_exit(1);
        }
        ::close(ready[1]);
        char taken = 0;
        ASSERT_EQ(::read(ready[0], &taken, 1), 1) << strsignal(signal);
        ::close(ready[0]);
        EXPECT_EQ(taken, 'y') << strsignal(signal);
        EXPECT_TRUE(fs::exists(folder / "LCK..ttyUSB0")) << strsignal(signal);
        EXPECT_TRUE(fs::exists(folder / "LCK..pts_3")) << strsignal(signal);
        ::kill(child, signal);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << strsignal(signal);
        EXPECT_FALSE(fs::exists(folder / "LCK..ttyUSB0")) << strsignal(signal);
        EXPECT_FALSE(fs::exists(folder / "LCK..pts_3")) << strsignal(signal);
    }
}

TEST_F(PortLockTest, AStaleLockIsReplacedAndALiveOneKept) {
    writeLock("LCK..ttyUSB0", std::to_string(endedProcess()) + "\n");
    {
        const PortLock lock("/dev/ttyUSB0", folders());
        EXPECT_TRUE(lock.taken());
    }
    // The parent of this test runs as long as the test does.
    writeLock("LCK..ttyUSB0", std::to_string(::getppid()) + "\n");
    {
        const PortLock lock("/dev/ttyUSB0", folders());
        EXPECT_FALSE(lock.taken());
        EXPECT_EQ(lock.holder(), ::getppid());
    }
    EXPECT_TRUE(fs::exists(folder / "LCK..ttyUSB0"));
}

// Anyone may write into the lock folders: what is no small regular file there holds the port,
// at once, with the path in what is said, and is left alone.
TEST_F(PortLockTest, ALockFileThatIsNoSmallRegularFileHoldsThePort) {
    const fs::path lock = folder / "LCK..ttyUSB0";
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {"a FIFO, which would block a reader's open",
         [&] { ASSERT_EQ(::mkfifo(lock.c_str(), 0666), 0); }, "a FIFO"},
        {"a folder", [&] { fs::create_directory(lock); }, "a folder"},
        {"a large sparse file",
         [&] {
             std::ofstream(lock) << std::to_string(::getpid()) << '\n';
             fs::resize_file(lock, 1ull << 34);
         },
         "larger than 1024 bytes"},
        {"a link to a live lock elsewhere",
         [&] {
             writeLock("elsewhere", std::to_string(::getpid()) + "\n");
             fs::create_symlink(folder / "elsewhere", lock);
         },
         "a symbolic link"},
        {"a link to a device", [&] { fs::create_symlink("/dev/zero", lock); }, "a symbolic link"},
    };
    for (const Case& c : cases) {
        fs::remove_all(lock);
        c.make();
        const PortHold hold = portHold("/dev/ttyUSB0", folders());
        EXPECT_EQ(hold.process, 0) << c.what;
        EXPECT_EQ(hold.description(), "the lock file " + lock.string() + " (" + c.problem + ")")
            << c.what;
        const PortLock refused("/dev/ttyUSB0", folders());
        EXPECT_FALSE(refused.taken()) << c.what;
        EXPECT_TRUE(fs::exists(fs::symlink_status(lock))) << c.what;
    }
    fs::remove_all(lock);
}

TEST(LockFileTextTest, TheProcessIdStartsTheFirstLine) {
    struct Case {
        std::string_view text;
        pid_t pid;
    };
    const std::vector<Case> cases = {
        {"1234\nrfid\nhost\n", 1234},
        {"   42\n", 42},
        {"\t7", 7},
        {"", 0},
        {"\n1234\n", 0},
        {"-5\n", 0},
        {"2147483648\n", 0},
        {"12ab", 12},
        {"x1234", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lockFilePid(c.text), c.pid) << c.text;
    }
}

TEST_F(PortLockTest, NoWritableFolderLeavesThePortUnmarkedButTaken) {
    const PortLock lock("/dev/ttyUSB0", {(folder / "missing").string()});
    EXPECT_TRUE(lock.taken());
}

}  // namespace
}  // namespace rfid::serial
