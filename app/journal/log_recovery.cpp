#include "app/journal/log_recovery.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <QStandardPaths>
#include <algorithm>
#include <vector>

#include "app/journal/recovery_question.h"
#include "app/saving/rtf_document.h"
#include "ui/dialogs.h"
#include "ui/error_reporter.h"

namespace {

const QString kTitle = QStringLiteral("RFID");

// Failures listed in the one message after saving them all; the rest are counted.
constexpr qsizetype kFailuresListed = 5;

// One progress dialog over the bytes of several journals read one after the other.
class ReadingProgress {
public:
    ReadingProgress(QWidget* parent, const char* name, qint64 totalBytes)
        : dialog_(parent), total_(std::max<qint64>(totalBytes, 1)) {
        dialog_.setObjectName(QLatin1String(name));
        dialog_.setWindowTitle(kTitle);
        dialog_.setCancelButtonText(QStringLiteral("取消"));
        dialog_.setRange(0, kSteps);
        dialog_.setWindowModality(Qt::WindowModal);
        dialog_.setMinimumDuration(500);
        dialog_.setAutoReset(false);
        dialog_.setValue(0);
    }

    // Progress through a journal that starts `before` bytes into the whole.
    LogJournal::ReadProgress from(qint64 before, const QString& label) {
        dialog_.setLabelText(label);
        return [this, before](qint64 done, qint64) {
            dialog_.setValue(
                static_cast<int>(std::min<qint64>(kSteps, (before + done) * kSteps / total_)));
            if (!dialog_.isVisible()) {
                // Until the dialog shows, it runs no events itself: the window still repaints,
                // and the operator's clicks wait for it.
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
            return !dialog_.wasCanceled();
        };
    }

private:
    // Steps of the bar; bytes would overflow its int.
    static constexpr int kSteps = 1000;
    QProgressDialog dialog_;
    qint64 total_;
};

qint64 totalBytes(const std::vector<LeftJournal>& journals) {
    qint64 total = 0;
    for (const LeftJournal& journal : journals) {
        total += journal.bytes;
    }
    return total;
}

// The orphaned journals with their lines counted; empty ones are removed on the way. Stopping
// the counting leaves the rest uncounted.
std::vector<LeftJournal> leftJournals(QWidget* parent, const QString& folder) {
    std::vector<LeftJournal> journals;
    for (const QString& path : LogJournal::orphans(folder)) {
        const QFileInfo info(path);
        // A program ended before it logged anything left nothing worth a question.
        if (info.size() == 0) {
            LogJournal::discard(path);
            continue;
        }
        journals.push_back({path, info.lastModified(), info.size(), std::nullopt});
    }
    if (journals.empty()) {
        return journals;
    }
    ReadingProgress progress(parent, "RecoveryCounting", totalBytes(journals));
    qint64 before = 0;
    for (LeftJournal& journal : journals) {
        std::uint64_t lines = 0;
        const LogJournal::Read read = LogJournal::readLines(
            journal.path, [&lines](std::string_view) { ++lines; },
            progress.from(before, QStringLiteral("正在读取以前的运行留下的日志…")));
        if (read == LogJournal::Read::Stopped) {
            break;
        }
        if (read == LogJournal::Read::Whole) {
            journal.lines = lines;
        }
        before += journal.bytes;
    }
    return journals;
}

QString savingLabel(std::size_t index, std::size_t count) {
    return count == 1
               ? QStringLiteral("正在保存日志…")
               : QStringLiteral("正在保存日志（第 %1 份，共 %2 份）…").arg(index + 1).arg(count);
}

// Today's questions about one journal: save it? else discard it? else keep it.
void askAboutOne(QWidget* parent, Dialogs& dialogs, ErrorReporter& errors,
                 const LeftJournal& journal) {
    if (dialogs.confirm(parent, kTitle, oneJournalQuestion(journal))) {
        const std::optional<QString> target = dialogs.saveFile(parent, kSaveTitle, kTextFileFilter);
        if (!target) {
            return;
        }
        ReadingProgress progress(parent, "RecoveryProgress", journal.bytes);
        QString error;
        switch (
            saveJournalAsRtf(journal.path, *target, &error, progress.from(0, savingLabel(0, 1)))) {
            case SaveResult::Saved:
                LogJournal::discard(journal.path);
                break;
            case SaveResult::Failed:
                errors.report(error);
                break;
            case SaveResult::Cancelled:
                break;
        }
    } else if (dialogs.confirm(parent, kTitle,
                               QStringLiteral("丢弃这份日志吗？丢弃后无法找回。\n"
                                              "选“否”则下次启动时再问。"))) {
        LogJournal::discard(journal.path);
    }
}

// A name in `folder` for the document of `journal` that no file there has yet.
QString freeName(const QDir& folder, const QString& journal) {
    const QString stem = QFileInfo(journal).completeBaseName();
    QString name = folder.filePath(stem + QStringLiteral(".rtf"));
    for (int n = 2; QFileInfo::exists(name); ++n) {
        name = folder.filePath(QStringLiteral("%1 (%2).rtf").arg(stem).arg(n));
    }
    return name;
}

void saveAll(QWidget* parent, Dialogs& dialogs, ErrorReporter& errors,
             const std::vector<LeftJournal>& journals) {
    const std::optional<QString> folder =
        dialogs.chooseFolder(parent, QStringLiteral("选择保存日志的文件夹"));
    if (!folder) {
        return;
    }
    ReadingProgress progress(parent, "RecoveryProgress", totalBytes(journals));
    QStringList failures;
    qint64 before = 0;
    for (std::size_t i = 0; i < journals.size(); ++i) {
        QString error;
        const SaveResult result =
            saveJournalAsRtf(journals[i].path, freeName(QDir(*folder), journals[i].path), &error,
                             progress.from(before, savingLabel(i, journals.size())));
        if (result == SaveResult::Cancelled) {
            break;
        }
        if (result == SaveResult::Saved) {
            LogJournal::discard(journals[i].path);
        } else {
            failures << error;
        }
        before += journals[i].bytes;
    }
    if (failures.isEmpty()) {
        return;
    }
    QString message =
        QStringLiteral("%1 份日志未能保存，留到下次启动时再问：").arg(failures.size());
    for (qsizetype i = 0; i < failures.size() && i < kFailuresListed; ++i) {
        message += QLatin1Char('\n') + failures[i];
    }
    if (failures.size() > kFailuresListed) {
        message += QStringLiteral("\n……另有 %1 份").arg(failures.size() - kFailuresListed);
    }
    errors.report(message);
}

}  // namespace

QString journalFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
        .filePath(QStringLiteral("journal"));
}

SaveResult saveJournalAsRtf(const QString& journal, const QString& target, QString* error,
                            const LogJournal::ReadProgress& progress) {
    LogJournal::Read read = LogJournal::Read::Whole;
    const SaveResult result = saveStreamed(
        target,
        [&](const WriteBytes& write) {
            rfid::RtfStream stream(write);
            bool written = true;
            read = LogJournal::readLines(
                journal, [&](std::string_view line) { written = written && stream.line(line); },
                [&](qint64 done, qint64 total) {
                    return written && (!progress || progress(done, total));
                });
            return read == LogJournal::Read::Whole && written && stream.finish();
        },
        error);
    if (read == LogJournal::Read::Unreadable) {
        if (error != nullptr) {
            *error = QStringLiteral("无法读取日志 %1").arg(QDir::toNativeSeparators(journal));
        }
        return SaveResult::Failed;
    }
    return result;
}

void offerRecovery(QWidget* parent, Dialogs& dialogs, ErrorReporter& errors,
                   const QString& folder) {
    const std::vector<LeftJournal> journals = leftJournals(parent, folder);
    if (journals.size() == 1) {
        askAboutOne(parent, dialogs, errors, journals.front());
        return;
    }
    if (journals.empty()) {
        return;
    }
    switch (askAboutAllJournals(parent, journals)) {
        case RecoveryChoice::SaveAll:
            saveAll(parent, dialogs, errors, journals);
            break;
        case RecoveryChoice::DiscardAll:
            for (const LeftJournal& journal : journals) {
                LogJournal::discard(journal.path);
            }
            break;
        case RecoveryChoice::OneByOne:
            for (const LeftJournal& journal : journals) {
                askAboutOne(parent, dialogs, errors, journal);
            }
            break;
        case RecoveryChoice::KeepAll:
            break;
    }
}
