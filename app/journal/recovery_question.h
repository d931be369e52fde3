#pragma once
// The question at start about the unsaved logs that earlier runs left behind. Several are asked
// about once, all together: save them all (into a folder, a document each), discard them all,
// or go through them one by one with the questions a single log gets. Closing the question keeps
// them all for the next start. Dates read "2026-12-15 14:03" and numbers are grouped
// ("5,539,278 行"), whatever the system's locale.

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class QWidget;

// A journal an earlier run left behind, as the question describes it.
struct LeftJournal {
    QString path;
    QDateTime lastWritten;
    qint64 bytes = 0;
    // Unknown when the operator stopped the counting (a journal of gigabytes takes a while).
    std::optional<std::uint64_t> lines;
};

enum class RecoveryChoice { SaveAll, DiscardAll, OneByOne, KeepAll };

// "5,539,278".
QString groupedNumber(std::uint64_t number);
// "2026-12-15 14:03".
QString recoveryStamp(const QDateTime& when);

// The question about one journal: whether to save it.
QString oneJournalQuestion(const LeftJournal& journal);
// The question about all of them, listing the first few.
QString allJournalsQuestion(const std::vector<LeftJournal>& journals);

// Asks modally (dialog "RecoveryQuestion", buttons "SaveAll", "DiscardAll", "OneByOne").
RecoveryChoice askAboutAllJournals(QWidget* parent, const std::vector<LeftJournal>& journals);
