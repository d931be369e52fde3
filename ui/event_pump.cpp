#include "ui/event_pump.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

int depth = 0;

}  // namespace

void pumpEvents(std::chrono::milliseconds mayBlockFor) {
    ++depth;
    if (mayBlockFor.count() <= 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    } else {
        // The timer's event is the one that arrives when nothing else does; events already
        // pending are run at once, without waiting.
        QTimer deadline;
        deadline.setSingleShot(true);
        deadline.setTimerType(Qt::PreciseTimer);
        deadline.start(mayBlockFor);
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    --depth;
}

int pumpDepth() {
    return depth;
}
