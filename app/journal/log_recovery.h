#pragma once
// At start: the unsaved logs that earlier runs left behind (a crash, a kill, a power cut) are
// offered to the operator, to save as the log is saved, to discard, or to keep for the next
// start. One is asked about alone; several are asked about once, all together (see
// recovery_question.h). Reading and saving them show their progress and can be cancelled: a
// journal may hold millions of lines, or one line of gigabytes.

#include <QString>

#include "app/journal/log_journal.h"
#include "app/saving/streamed_save.h"

class Dialogs;
class ErrorReporter;
class QWidget;

// Where the program keeps its journals: a folder of the user's cache.
QString journalFolder();

// Asks about the orphaned journals in `folder`. A journal saved is removed; a failed or
// cancelled save keeps it, and a failure is reported.
void offerRecovery(QWidget* parent, Dialogs& dialogs, ErrorReporter& errors, const QString& folder);

// Writes the journal at `journal` as the log's rich text document to `target`, telling
// `progress` how far it has read; with the reason in `error` when it failed. A cancelled or
// failed save leaves no part of the document at `target` (an old file there stays whole).
SaveResult saveJournalAsRtf(const QString& journal, const QString& target, QString* error,
                            const LogJournal::ReadProgress& progress = {});
