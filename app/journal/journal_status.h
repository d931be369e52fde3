#pragma once
// The status bar's word on the journal, shown only while a crash would lose lines of the log:
// when no journal could be made at all, and when the disk stopped taking it during the run
// (then, once it takes writes again, that it resumed and how many lines the journal lacks).
// The log itself shows and saves every line all the while.

#include <QString>

class LogJournal;
class QStatusBar;

// Says that the log has no journal, so a crash would lose it, with the reason as the tool tip.
void showJournalOff(QStatusBar* bar, const QString& reason);

// From now on tells in `bar` when `journal` stops for a disk that takes no more, and when it
// resumes.
void followJournal(QStatusBar* bar, LogJournal& journal);
