#include "app/journal/log_journal.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <string>

#include "app/journal/journal_lines.h"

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

std::uint64_t lineBreaks(std::string_view bytes) {
    return static_cast<std::uint64_t>(std::count(bytes.begin(), bytes.end(), '\n'));
}

}  // namespace

std::string journalGapLine(std::uint64_t linesMissed, const QString& reason) {
    return QStringLiteral("（此处 %1 行未记入日志：%2）")
        .arg(linesMissed)
        .arg(reason)
        .toStdString();
}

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
    // Unbuffered, so that what the disk refused is known to the byte and nothing else holds it.
    if (!journal->file_.open(QIODevice::Append | QIODevice::NewOnly | QIODevice::Unbuffered,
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
    if (stopped_) {
        return tryToResume(text);
    }
    if (!backlog_.empty()) {
        const std::size_t written = writeSome(backlog_);
        advance(std::string_view(backlog_).substr(0, written));
        backlog_.erase(0, written);
        if (!backlog_.empty()) {
            if (backlog_.size() + text.size() > kBacklogLimit) {
                stop(text);
            } else {
                backlog_.append(text);
            }
            return false;
        }
        // What waited is written: its memory goes too.
        std::string().swap(backlog_);
    }
    const std::size_t written = writeSome(text);
    advance(text.substr(0, written));
    if (written == text.size()) {
        sync();
        return true;
    }
    const std::string_view rest = text.substr(written);
    if (rest.size() > kBacklogLimit) {
        stop(rest);
    } else {
        backlog_.assign(rest);
    }
    return false;
}

std::size_t LogJournal::writeSome(std::string_view bytes) {
    std::size_t written = 0;
    // An unbuffered file writes what the disk takes and returns the count; only the write after
    // that fails, with the system's reason.
    while (written < bytes.size()) {
        const qint64 n =
            file_.write(bytes.data() + written, static_cast<qint64>(bytes.size() - written));
        if (n <= 0) {
            reason_ = file_.errorString();
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    return written;
}

void LogJournal::advance(std::string_view bytes) {
    if (const std::size_t last = bytes.rfind('\n'); last != std::string_view::npos) {
        lineEnd_ = size_ + static_cast<qint64>(last + 1);
    }
    size_ += static_cast<qint64>(bytes.size());
}

void LogJournal::dropTornLine() {
    // Cutting a file shorter needs no room on the disk. The file is opened for appending
    // writes, so the next one lands at the new end.
    if (size_ != lineEnd_ && file_.resize(lineEnd_)) {
        size_ = lineEnd_;
    }
}

void LogJournal::stop(std::string_view unwritten) {
    linesMissed_ = lineBreaks(backlog_) + lineBreaks(unwritten);
    std::string().swap(backlog_);
    dropTornLine();
    stopped_ = true;
    if (onChange_) {
        onChange_({false, reason_, linesMissed_});
    }
}

bool LogJournal::tryToResume(std::string_view text) {
    // A torn line that could not be cut away is ended, so that the mark stands on its own line.
    std::string attempt = size_ != lineEnd_ ? "\n" : "";
    attempt += journalGapLine(linesMissed_, reason_);
    attempt += '\n';
    attempt.append(text);
    const std::size_t written = writeSome(attempt);
    size_ += static_cast<qint64>(written);
    if (written != attempt.size()) {
        // Still no room for the whole batch: what went in is taken back, so that the journal
        // holds whole lines and one mark for the whole gap.
        dropTornLine();
        linesMissed_ += lineBreaks(text);
        return false;
    }
    lineEnd_ = size_;
    sync();
    stopped_ = false;
    if (onChange_) {
        onChange_({true, reason_, linesMissed_});
    }
    linesMissed_ = 0;
    return true;
}

void LogJournal::sync() {
#ifdef Q_OS_UNIX
    // Past the kernel's cache, so that a power cut keeps what was written.
    ::fdatasync(file_.handle());
#endif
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
    return readLines(path, each, {}) == Read::Whole;
}

LogJournal::Read LogJournal::readLines(const QString& path,
                                       const std::function<void(std::string_view)>& each,
                                       const ReadProgress& progress) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return Read::Unreadable;
    }
    const qint64 total = file.size();
    qint64 done = 0;
    rfid::JournalLines lines(each);
    QByteArray block;
    while (!(block = file.read(kReadBlock)).isEmpty()) {
        lines.add(std::string_view(block.constData(), static_cast<std::size_t>(block.size())));
        done += block.size();
        if (progress && !progress(done, std::max(total, done))) {
            return Read::Stopped;
        }
    }
    lines.finish();
    return file.error() == QFileDevice::NoError ? Read::Whole : Read::Unreadable;
}

bool LogJournal::discard(const QString& path) {
    QFile::remove(path + kLockSuffix);
    return QFile::remove(path);
}
