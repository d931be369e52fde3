#include "app/log_view/log_journal.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <string>

#include "app/log_view/journal_lines.h"

#ifdef Q_OS_UNIX
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace {

const QString kPrefix = QStringLiteral("log-");
const QString kSuffix = QStringLiteral(".journal");
const QString kLockSuffix = QStringLiteral(".lock");

// Reading a journal a block at a time keeps recovery of a long log small in memory.
constexpr qint64 kReadBlock = 1 << 20;

bool heldByARunningProgram(const QLockFile& lock) {
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock.getLockInfo(&pid, &host, &application)) {
        return false;
    }
#ifdef Q_OS_UNIX
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
#else
    return true;
#endif
}

// Why the lock beside a new journal could not be made: most often the folder takes no file (it
// is read-only, or the disk is full), which a file made there says better than the lock does.
QString lockFailure(const QString& folder, const QString& path, QLockFile::LockError lockError) {
    if (lockError != QLockFile::LockFailedError) {
        QFile probe(QDir(folder).filePath(
            QStringLiteral(".probe-%1").arg(QCoreApplication::applicationPid())));
        if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            return QStringLiteral("无法写入文件夹 %1：%2")
                .arg(QDir::toNativeSeparators(folder), probe.errorString());
        }
        const bool written = probe.write("0", 1) == 1 && probe.flush();
        const QString reason = probe.errorString();
        probe.close();
        probe.remove();
        if (!written) {
            return QStringLiteral("无法写入文件夹 %1：%2")
                .arg(QDir::toNativeSeparators(folder), reason);
        }
    }
    return QStringLiteral("无法锁定 %1").arg(QDir::toNativeSeparators(path));
}

}  // namespace

std::unique_ptr<LogJournal> LogJournal::create(const QString& folder, QString* error) {
    if (!QDir().mkpath(folder)) {
        if (error != nullptr) {
            const QFileInfo info(folder);
            *error = QStringLiteral("无法创建文件夹 %1%2")
                         .arg(QDir::toNativeSeparators(folder),
                              info.exists() && !info.isDir() ? QStringLiteral("：它是一个文件")
                                                             : QString());
        }
        return nullptr;
    }
    const QString name =
        kPrefix + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss")) +
        QLatin1Char('-') + QString::number(QCoreApplication::applicationPid()) + kSuffix;
    const QString path = QDir(folder).filePath(name);
    auto lock = std::make_unique<QLockFile>(path + kLockSuffix);
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        if (error != nullptr) {
            *error = lockFailure(folder, path, lock->error());
        }
        return nullptr;
    }
    std::unique_ptr<LogJournal> journal(new LogJournal(path, std::move(lock)));
    // It holds every traced frame, keys included: for the user alone, as saved logs are.
    if (!journal->file_.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                             QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        if (error != nullptr) {
            *error = QStringLiteral("无法写入 %1：%2")
                         .arg(QDir::toNativeSeparators(path), journal->file_.errorString());
        }
        return nullptr;
    }
    return journal;
}

LogJournal::LogJournal(const QString& path, std::unique_ptr<QLockFile> lock)
    : file_(path), lock_(std::move(lock)) {}

LogJournal::~LogJournal() {
    // Ending normally: the log was the operator's to save, as it always was.
    if (file_.isOpen()) {
        file_.close();
        file_.remove();
    }
    lock_->unlock();
}

bool LogJournal::write(std::string_view text) {
    if (!file_.isOpen()) {
        return false;
    }
    const auto size = static_cast<qint64>(text.size());
    if (file_.write(text.data(), size) != size || !file_.flush()) {
        return false;
    }
#ifdef Q_OS_UNIX
    // Past the kernel's cache, so that a power cut keeps what was written.
    ::fdatasync(file_.handle());
#endif
    return true;
}

QStringList LogJournal::orphans(const QString& folder) {
    QStringList found;
    const QDir dir(folder);
    for (const QString& name :
         dir.entryList({kPrefix + QLatin1Char('*') + kSuffix}, QDir::Files, QDir::Name)) {
        const QString path = dir.filePath(name);
        QLockFile lock(path + kLockSuffix);
        // A lock whose program has gone is stale and taken over; one that is held is not ours.
        lock.setStaleLockTime(0);
        if (lock.tryLock(0)) {
            lock.unlock();
            found << path;
        } else if (!heldByARunningProgram(lock)) {
            // A folder that takes no lock (read-only, or a full disk) still holds the journals
            // of programs that have gone: they can be saved, if not removed.
            found << path;
        }
    }
    return found;
}

bool LogJournal::readLines(const QString& path, const std::function<void(std::string_view)>& each) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    rfid::JournalLines lines(each);
    QByteArray block;
    while (!(block = file.read(kReadBlock)).isEmpty()) {
        lines.add(std::string_view(block.constData(), static_cast<std::size_t>(block.size())));
    }
    lines.finish();
    return file.error() == QFileDevice::NoError;
}

bool LogJournal::discard(const QString& path) {
    QFile::remove(path + kLockSuffix);
    return QFile::remove(path);
}
