#include "ui/continuous_loop.h"

#include <QCheckBox>
#include <QLineEdit>
#include <optional>

#include "link/loop_tally.h"
#include "link/whole_number.h"
#include "ui/error_reporter.h"

ContinuousLoop::ContinuousLoop(rfid::Session& session, ErrorReporter& errors,
                               LoopDeclaration declaration)
    : session_(session), errors_(errors), declaration_(std::move(declaration)) {}

namespace {

// Often enough to watch, rarely enough that a loop of thousands of passes a second does not
// spend its time drawing the status bar.
constexpr std::int64_t kStatisticsIntervalMs = 250;

// Reports the tally when the loop starts, then every interval, and when the loop ends. A pass
// counts once its first operation has run, so that the passes and the outcomes agree however
// the loop ends.
class StatisticsReport {
public:
    explicit StatisticsReport(const rfid::Session& session) : session_(session), tally_(session) {
        session_.reportLoopStatistics(tally_.statistics());
        lastMs_ = session_.tickMs();
    }
    ~StatisticsReport() {
        rfid::LoopStatistics last = tally_.statistics();
        last.ended = true;
        session_.reportLoopStatistics(last);
    }
    StatisticsReport(const StatisticsReport&) = delete;
    StatisticsReport& operator=(const StatisticsReport&) = delete;

    void pass() {
        tally_.pass();
        const std::int64_t now = session_.tickMs();
        if (now - lastMs_ >= kStatisticsIntervalMs) {
            lastMs_ = now;
            session_.reportLoopStatistics(tally_.statistics());
        }
    }

private:
    const rfid::Session& session_;
    rfid::LoopTally tally_;
    std::int64_t lastMs_ = 0;
};

}  // namespace

void ContinuousLoop::run() {
    if (!declaration_.box->isChecked() || session_.stopping()) {
        return;
    }
    StatisticsReport statistics(session_);
    while (declaration_.box->isChecked() && !session_.stopping()) {
        for (const LoopStep& step : declaration_.steps) {
            const int errorsBefore = errors_.reportedHere();
            const int cancelledBefore = errors_.cancelledHere();
            step.button->click();
            // Called off by the operator, the pass sent nothing: it is no pass, and the loop
            // ends as if the box had been unticked, so that the box says so.
            if (errors_.cancelledHere() != cancelledBefore) {
                declaration_.box->setChecked(false);
                return;
            }
            if (&step == &declaration_.steps.front()) {
                statistics.pass();
            }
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
