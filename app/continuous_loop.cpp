#include "app/continuous_loop.h"

#include <QCheckBox>
#include <QLineEdit>
#include <climits>
#include <optional>

#include "app/error_reporter.h"
#include "settings/wait_time.h"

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
            const std::optional<int> pause = rfid::readWholeNumber(pauseText.toStdString());
            if (!pause) {
                errors_.report(notWholeNumberMessage(pauseText));
                return;
            }
            // A huge pause plus the margin must not wrap round to a negative wait.
            const int wait = *pause > INT_MAX - step.marginMs ? INT_MAX : *pause + step.marginMs;
            if (step.wait == LoopWait::Delay) {
                session_.Delay(wait);
            } else {
                session_.Delayy(wait);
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
