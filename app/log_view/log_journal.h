#pragma once
// The log's lines as they are appended, written to a file in the user's cache folder, so that
// a crash, a kill or a power cut loses at most the last batch. The file is plain UTF-8, one line
// each ending in '\n'; a lock file beside it says that its program still runs. The program
// removes its journal when it ends normally; a journal whose lock has gone stale is an unsaved
// log of an earlier run, offered at the next start.

#include <QFile>
#include <QLockFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string_view>

class LogJournal {
public:
    // A new journal in `folder` (created if missing), or nullptr with the reason in `error`.
    static std::unique_ptr<LogJournal> create(const QString& folder, QString* error);
    ~LogJournal();
    LogJournal(const LogJournal&) = delete;
    LogJournal& operator=(const LogJournal&) = delete;

    // Writes a batch of lines (`text` holds each line followed by '\n') and hands it to the
    // disk. False when the file could not take it; later batches are tried again.
    bool write(std::string_view text);

    QString path() const { return file_.fileName(); }

    // The journals in `folder` left by programs that no longer run, oldest first.
    static QStringList orphans(const QString& folder);
    // Calls `each` with every line of the journal at `path`; a last line cut short by the
    // crash is given as it stands, a line longer than the bound is cut and marked (see
    // journal_lines.h). False when the file cannot be read.
    static bool readLines(const QString& path, const std::function<void(std::string_view)>& each);
    // Removes an orphaned journal and its lock.
    static bool discard(const QString& path);

private:
    LogJournal(const QString& path, std::unique_ptr<QLockFile> lock);

    QFile file_;
    std::unique_ptr<QLockFile> lock_;
};
