#pragma once
// The log's lines as they are appended, written to a file in the user's cache folder, so that
// a crash, a kill or a power cut loses at most the last batch. The file is plain UTF-8, one line
// each ending in '\n'; a lock file beside it says that its program still runs. The program
// removes its journal when it ends normally; a journal whose lock has gone stale is an unsaved
// log of an earlier run, offered at the next start.
//
// A disk that fills up (or any write that fails) must not make the log's batches pile up in
// memory: what the disk refused waits, up to kBacklogLimit bytes, and is written first once the
// disk takes writes again. Past the bound the waiting lines are dropped and journaling stops;
// every later batch tries the disk once, and the first one it takes resumes the journal after a
// line that says how many lines are missing there. Both changes are told once, as they happen.

#include <QFile>
#include <QLockFile>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// The line a resumed journal starts again with: "（此处 N 行未记入日志：reason）".
std::string journalGapLine(std::uint64_t linesMissed, const QString& reason);

class LogJournal {
public:
    // A new journal in `folder` (created if missing), or nullptr with the reason in `error`.
    static std::unique_ptr<LogJournal> create(const QString& folder, QString* error);
    ~LogJournal();
    LogJournal(const LogJournal&) = delete;
    LogJournal& operator=(const LogJournal&) = delete;

    // At 10 MB/s of traced frames, a second or two of a full disk; minutes at a reader's pace.
    static constexpr std::size_t kBacklogLimit = std::size_t{16} << 20;

    struct Change {
        // False: journaling stopped; true: it resumed.
        bool writing = false;
        // The system's reason the disk refused the journal.
        QString reason;
        // Lines dropped so far since it stopped (the bytes that waited, and the batches since).
        std::uint64_t linesMissed = 0;
    };
    using OnChange = std::function<void(const Change& change)>;
    void setOnChange(OnChange onChange) { onChange_ = std::move(onChange); }

    // Writes a batch of lines (`text` holds each line followed by '\n') and hands it to the
    // disk. False when the disk has not taken all of it: the rest waits for the next batch, or,
    // past the bound, is dropped.
    bool write(std::string_view text);

    // Bytes that wait for the disk; never more than kBacklogLimit.
    std::size_t backlogBytes() const { return backlog_.size(); }
    // Whether journaling has stopped for a disk that takes no more.
    bool stopped() const { return stopped_; }

    QString path() const { return file_.fileName(); }

    // The journals in `folder` left by programs that no longer run, oldest first.
    static QStringList orphans(const QString& folder);
    // Calls `each` with every line of the journal at `path`; a last line cut short by the
    // crash is given as it stands, a line longer than the bound is cut and marked (see
    // journal_lines.h). False when the file cannot be read.
    static bool readLines(const QString& path, const std::function<void(std::string_view)>& each);
    // The same, telling `progress` the bytes read so far and the file's size after each block;
    // when it returns false the reading stops there.
    enum class Read { Whole, Unreadable, Stopped };
    using ReadProgress = std::function<bool(qint64 done, qint64 total)>;
    static Read readLines(const QString& path, const std::function<void(std::string_view)>& each,
                          const ReadProgress& progress);
    // Removes an orphaned journal and its lock.
    static bool discard(const QString& path);

private:
    LogJournal(const QString& path, std::unique_ptr<QLockFile> lock);

    // Writes what the disk takes of `bytes`; the count written.
    std::size_t writeSome(std::string_view bytes);
    // Notes `bytes` as now on the disk.
    void advance(std::string_view bytes);
    // Cuts the file back to its last whole line.
    void dropTornLine();
    void stop(std::string_view unwritten);
    bool tryToResume(std::string_view text);
    void sync();

    QFile file_;
    std::unique_ptr<QLockFile> lock_;
    OnChange onChange_;
    std::string backlog_;
    bool stopped_ = false;
    QString reason_;
    std::uint64_t linesMissed_ = 0;
    // The file's size, and where its last whole line ends.
    qint64 size_ = 0;
    qint64 lineEnd_ = 0;
};
