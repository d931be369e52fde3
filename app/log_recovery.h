#pragma once
// At start: the unsaved logs that earlier runs left behind (a crash, a kill, a power cut) are
// offered to the operator, each to save as the log is saved, to discard, or to keep for the
// next start.

#include <QString>

class Dialogs;
class ErrorReporter;
class QStatusBar;
class QWidget;

// Where the program keeps its journals: a folder of the user's cache.
QString journalFolder();

// Asks about each orphaned journal in `folder`: save it (then it is removed), else discard it,
// else keep it. A failed save is reported and keeps the journal.
void offerRecovery(QWidget* parent, Dialogs& dialogs, ErrorReporter& errors, const QString& folder);

// Writes the journal at `journal` as the log's rich text document to `target`; false with the
// reason in `error` when it could not.
bool saveJournalAsRtf(const QString& journal, const QString& target, QString* error);

// Says in the status bar that the log has no journal, so a crash would lose it, with the reason
// as the tool tip.
void showJournalOff(QStatusBar* bar, const QString& reason);
