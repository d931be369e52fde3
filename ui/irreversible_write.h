#pragma once
// The guard before a write that cannot be undone on the card.

#include <QString>

struct PageContext;
class QWidget;

// Asks the operator `question` over `parent`. A no calls the write off and reports it as
// cancelled, which ends a loop that runs the write as an error would, with nothing to show.
// True when the operator agreed.
bool confirmIrreversibleWrite(const PageContext& context, QWidget* parent, const QString& question);
