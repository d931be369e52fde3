#include "app/event_pump.h"

#include <QCoreApplication>
#include <chrono>
#include <thread>

void pumpEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
