#include "serial/port_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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

TEST_F(PortLockTest, NoWritableFolderLeavesThePortUnmarkedButTaken) {
    const PortLock lock("/dev/ttyUSB0", {(folder / "missing").string()});
    EXPECT_TRUE(lock.taken());
}

}  // namespace
}  // namespace rfid::serial
