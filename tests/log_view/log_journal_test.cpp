#include "app/journal/log_journal.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QTemporaryDir>
#include <csignal>
#include <cstddef>
#include <string>

namespace {

// Files of this process take no byte more while it lives, as a full disk takes none: a write
// fails with EFBIG (its signal ignored) instead of ENOSPC, and needs neither root nor a mount.
class RefusingDisk {
public:
    RefusingDisk() {
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit none = old_;
        none.rlim_cur = 0;
        refusing_ = setrlimit(RLIMIT_FSIZE, &none) == 0;
    }
    ~RefusingDisk() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }
    RefusingDisk(const RefusingDisk&) = delete;
    RefusingDisk& operator=(const RefusingDisk&) = delete;

    bool refusing() const { return refusing_; }

private:
    rlimit old_{};
    void (*oldSignal_)(int) = SIG_DFL;
    bool refusing_ = false;
};

// `bytes` bytes of lines, the last ending the batch.
std::string batchOf(std::size_t bytes) {
    std::string text(bytes - 1, 'x');
    text += '\n';
    return text;
}

// What the disk refuses waits up to 16 MiB, at the bound and one byte past it, whether the
// batch alone reaches it or together with what already waits. Written out rather than taken from
// the journal, so that a smaller bound there fails here.
TEST(LogJournalTest, WhatTheDiskRefusesWaitsUpTo16MiB) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    struct Case {
        const char* what;
        std::size_t waiting;
        std::size_t batch;
        bool stops;
    };
    const Case cases[] = {
        {"a batch at the bound", 0, 16 * kMiB, false},
        {"a batch one past the bound", 0, 16 * kMiB + 1, true},
        {"what waits and a batch at the bound", kMiB, 15 * kMiB, false},
        {"what waits and a batch one past the bound", kMiB, 15 * kMiB + 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QString error;
        const auto journal = LogJournal::create(dir.path(), &error);
        ASSERT_TRUE(journal) << error.toStdString();
        int stopsTold = 0;
        journal->setOnChange([&stopsTold](const LogJournal::Change& change) {
            stopsTold += change.writing ? 0 : 1;
        });
        const RefusingDisk disk;
        ASSERT_TRUE(disk.refusing());
        if (c.waiting > 0) {
            EXPECT_FALSE(journal->write(batchOf(c.waiting)));
            ASSERT_EQ(journal->backlogBytes(), c.waiting);
        }
        EXPECT_FALSE(journal->write(batchOf(c.batch)));
        EXPECT_EQ(journal->stopped(), c.stops);
        EXPECT_EQ(stopsTold, c.stops ? 1 : 0);
        EXPECT_EQ(journal->backlogBytes(), c.stops ? 0 : c.waiting + c.batch);
    }
}

}  // namespace
