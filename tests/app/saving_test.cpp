// Saving over an existing file: whatever fails, the old file stays whole and the reason is the
// real one.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ostream>

#include "app/saving/in_place_overwrite.h"
#include "app/saving/streamed_save.h"
#include "support/file_contents.h"

// Failures show the text, not its UTF-16 units.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

using rfid::testing::readFile;

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(content), content.size());
}

// Writes beyond `bytes` fail part-way with EFBIG, as on a disk that fills up mid-write.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        const rlimit limited{bytes, previous_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

// A folder in which no new file can be made while its files stay writable: immutable (which
// binds root too) or, where that flag is not to be had, without write permission.
class ClosedFolder {
public:
    explicit ClosedFolder(const QString& path) : path_(path) {
        const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            immutable_ = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0) {
            close(fd);
        }
        if (!immutable_) {
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
    }
    ~ClosedFolder() {
        const int fd = open(QFile::encodeName(path_).constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (immutable_ && fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0) {
            close(fd);
        }
        QFile::setPermissions(
            path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    ClosedFolder(const ClosedFolder&) = delete;
    ClosedFolder& operator=(const ClosedFolder&) = delete;

    // Whether the folder really refuses new files here.
    bool closed() const {
        QFile probe(QDir(path_).filePath("probe"));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            return false;
        }
        return true;
    }

private:
    QString path_;
    bool immutable_ = false;
};

QString overwrite(const QString& path, const QByteArray& content,
                  const FreeSpace& freeSpace = systemFreeSpace) {
    QBuffer source;
    source.setData(content);
    source.open(QIODevice::ReadOnly);
    return overwriteInPlace(path, source, freeSpace);
}

const QByteArray kOld(8016, 'o');
const QByteArray kNew(10000, 'n');

TEST(InPlaceOverwrite, LeavesExactlyTheNewContent) {
    QTemporaryDir dir;
    const QString path = dir.filePath("log.rtf");
    const struct {
        const char* name;
        QByteArray old;
        QByteArray written;
    } cases[] = {
        {"longer", kOld, kNew},
        {"shorter", kNew, QByteArray("{\\rtf1}")},
        {"into an empty file", QByteArray(), QByteArray("AA\r\n")},
        {"empty", kOld, QByteArray()},
    };
    for (const auto& each : cases) {
        writeFile(path, each.old);
        EXPECT_EQ(overwrite(path, each.written), QString()) << each.name;
        EXPECT_EQ(readFile(path), each.written) << each.name;
    }
}

TEST(InPlaceOverwrite, AWriteFailingPartWayPutsTheOldBytesBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath("log.rtf");
    writeFile(path, kOld);
    QString reason;
    {
        const FileSizeLimit limit(8192);
        reason = overwrite(path, kNew);
    }
    EXPECT_EQ(reason, QString::fromLocal8Bit(std::strerror(EFBIG)));
    EXPECT_EQ(readFile(path), kOld);
}

TEST(InPlaceOverwrite, TooLittleFreeSpaceRefusesBeforeWriting) {
    QTemporaryDir dir;
    const QString path = dir.filePath("log.rtf");
    writeFile(path, kOld);
    const auto only100 = [](const QString&) { return std::optional<qint64>(100); };
    const QString reason = overwrite(path, kNew, only100);
    EXPECT_TRUE(reason.startsWith(QStringLiteral("磁盘空间不足"))) << reason.toStdString();
    EXPECT_TRUE(reason.contains(QStringLiteral("1,984"))) << reason.toStdString();
    EXPECT_EQ(readFile(path), kOld);
    // Shrinking a file needs no space.
    EXPECT_EQ(overwrite(path, QByteArray("AA"), only100), QString());
}

class SaveInClosedFolder : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = dir_.filePath("log.rtf");
        writeFile(path_, kOld);
        folder_.emplace(dir_.path());
        if (!folder_->closed()) {
            GTEST_SKIP() << "no way to close a folder to new files here";
        }
    }
    void TearDown() override {
        folder_.reset();
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"log.rtf"});
    }
    static Produce producing(const QByteArray& content) {
        return [content](const WriteBytes& write) {
            return write(std::string_view(content.constData(), content.size()));
        };
    }

    QTemporaryDir dir_;
    QString path_;
    std::optional<ClosedFolder> folder_;
};

TEST_F(SaveInClosedFolder, OverwritesTheWritableFileWhereItStands) {
    QString error;
    EXPECT_EQ(saveStreamed(path_, producing(kNew), &error), SaveResult::Saved);
    EXPECT_EQ(error, QString());
    EXPECT_EQ(readFile(path_), kNew);
}

TEST_F(SaveInClosedFolder, AFailedWriteKeepsTheOldFileAndSaysWhy) {
    QString error;
    SaveResult result = SaveResult::Saved;
    {
        const FileSizeLimit limit(8192);
        result = saveStreamed(path_, producing(kNew), &error);
    }
    EXPECT_EQ(result, SaveResult::Failed);
    EXPECT_EQ(error, QStringLiteral("无法保存文件 %1：%2")
                         .arg(QDir::toNativeSeparators(path_),
                              QString::fromLocal8Bit(std::strerror(EFBIG))));
    EXPECT_EQ(readFile(path_), kOld);
}

TEST_F(SaveInClosedFolder, ACancelledSaveLeavesTheFileUntouched) {
    const Produce halfThenCancel = [](const WriteBytes& write) {
        write("{\\rtf1");
        return false;
    };
    EXPECT_EQ(saveStreamed(path_, halfThenCancel, nullptr), SaveResult::Cancelled);
    EXPECT_EQ(readFile(path_), kOld);
}

}  // namespace
