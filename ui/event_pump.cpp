#include "ui/event_pump.h"

#include <QCoreApplication>
#include <chrono>
#include <thread>

namespace {

int depth = 0;

}  // namespace

void pumpEvents() {
    ++depth;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    --depth;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

int pumpDepth() {
    return depth;
}
