#pragma once
// A continuous loop: while its check box stays ticked, trigger one or more buttons as if the
// operator pressed them, each followed by a pause of the pause field's milliseconds plus a
// margin. The loop runs inside the box's click handling; its waits process events, so the box
// can be unticked, other buttons pressed and other loops started (nested) meanwhile.

#include <QString>
#include <vector>

#include "link/session.h"

class ErrorReporter;
class QAbstractButton;
class QCheckBox;
class QLineEdit;

enum class LoopWait {
    Delay,   // cut short as soon as a reply is present
    Delayy,  // always the full time
};

struct LoopStep {
    QAbstractButton* button;
    LoopWait wait;
    int marginMs;
};

struct LoopDeclaration {
    QCheckBox* box;
    QLineEdit* pauseField;
    std::vector<LoopStep> steps;
};

class ContinuousLoop {
public:
    ContinuousLoop(rfid::Session& session, ErrorReporter& errors, LoopDeclaration declaration);

    // The box's click handler: does nothing when the click left the box clear. A pass that
    // has started finishes (button and pause) before the box is tested again. A pause field
    // that is not a whole number, or an error reported by the triggered operation, ends the
    // loop with the box still ticked; an operation the operator called off (a question answered
    // no) ends it too, unticks the box and does not count as a pass.
    void run();

private:
    rfid::Session& session_;
    ErrorReporter& errors_;
    LoopDeclaration declaration_;
};

// The message for a field that should hold a whole number and does not.
QString notWholeNumberMessage(const QString& text);
