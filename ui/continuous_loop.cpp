#include "ui/continuous_loop.h"

#include <QCheckBox>
#include <QLineEdit>
#include <optional>

#include "link/whole_number.h"
#include "ui/error_reporter.h"

ContinuousLoop::ContinuousLoop(rfid::Session& session, ErrorReporter& errors,
                               LoopDeclaration declaration)
    : session_(session), errors_(errors), declaration_(std::move(declaration)) {}

void ContinuousLoop::run() {
    while (declaration_.box->isChecked() && !session_.stopping()) {
        for (const LoopStep& step : declaration_.steps) {
            const int errorsBefore = errors_.reportedHere();
            step.button->click();
            if (session_.stopping() || errors_.reportedHere() != errorsBefore) {
                return;
            }
            const QString pauseText = declaration_.pauseField->text();
            const std::optional<int> wait =
                rfid::loopWaitMs(pauseText.toStdString(), step.marginMs);
            if (!wait) {
                errors_.report(notWholeNumberMessage(pauseText));
                return;
            }
            if (step.wait == LoopWait::Delay) {
                session_.Delay(*wait);
            } else {
                session_.Delayy(*wait);
            }
            if (session_.stopping()) {
                return;
            }
        }
    }
}

QString notWholeNumberMessage(const QString& text) {
    return QStringLiteral("“%1” 不是有效的整数。").arg(text);
}
