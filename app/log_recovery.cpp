#include "app/log_recovery.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QStandardPaths>
#include <QStatusBar>

#include "app/log_view/log_journal.h"
#include "app/log_view/rtf_document.h"
#include "app/saving/streamed_save.h"
#include "ui/dialogs.h"
#include "ui/error_reporter.h"

QString journalFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
        .filePath(QStringLiteral("journal"));
}

bool saveJournalAsRtf(const QString& journal, const QString& target, QString* error) {
    bool readable = true;
    const SaveResult result = saveStreamed(
        target,
        [&](const WriteBytes& write) {
            rfid::RtfStream stream(write);
            bool written = true;
            readable = LogJournal::readLines(
                journal, [&](std::string_view line) { written = written && stream.line(line); });
            return readable && written && stream.finish();
        },
        error);
    if (!readable && error != nullptr) {
        *error = QStringLiteral("无法读取日志 %1").arg(QDir::toNativeSeparators(journal));
    }
    return result == SaveResult::Saved;
}

void offerRecovery(QWidget* parent, Dialogs& dialogs, ErrorReporter& errors,
                   const QString& folder) {
    const QString title = QStringLiteral("RFID");
    for (const QString& journal : LogJournal::orphans(folder)) {
        std::size_t lines = 0;
        const bool readable =
            LogJournal::readLines(journal, [&lines](std::string_view) { ++lines; });
        // A program ended before it logged anything left nothing worth a question.
        if (readable && lines == 0) {
            LogJournal::discard(journal);
            continue;
        }
        const QString when =
            QLocale().toString(QFileInfo(journal).lastModified(), QLocale::ShortFormat);
        const QString question =
            QStringLiteral(
                "上次运行留下了一份未保存的日志（%1 行，最后写入于 %2）。\n现在保存它吗？")
                .arg(lines)
                .arg(when);
        if (dialogs.confirm(parent, title, question)) {
            const std::optional<QString> target =
                dialogs.saveFile(parent, kSaveTitle, kTextFileFilter);
            if (!target) {
                continue;
            }
            QString error;
            if (saveJournalAsRtf(journal, *target, &error)) {
                LogJournal::discard(journal);
            } else {
                errors.report(error);
            }
        } else if (dialogs.confirm(parent, title,
                                   QStringLiteral("丢弃这份日志吗？丢弃后无法找回。\n"
                                                  "选“否”则下次启动时再问。"))) {
            LogJournal::discard(journal);
        }
    }
}

void showJournalOff(QStatusBar* bar, const QString& reason) {
    auto* label = new QLabel(QStringLiteral("日志未受崩溃保护"), bar);
    label->setObjectName(QStringLiteral("JournalStatus"));
    label->setToolTip(reason);
    label->setFrameShape(QFrame::StyledPanel);
    bar->addPermanentWidget(label);
}
