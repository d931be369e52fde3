// Timing program for the window's loops: a continuous loop over "读取" of the output format
// page with the pause field at 0, on the simulated reader, with the log on, run with three event
// pumps side by side: the one the window uses (blocks until the next event or the deadline),
// one that sleeps a millisecond after every run (the old one), and one that never waits (spins).
// For each it prints the loop's passes per second, how late a 10 ms timer of the window fired
// at worst, the same with the simulator answering after 2 ms beside the bare exchange's rate,
// and the share of a core that a Delayy(1000) costs.
//
// Run: QT_QPA_PLATFORM=offscreen bench_loops [--seconds S]

#include <QApplication>
#include <QCheckBox>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

#include "app/log_view/log_view.h"
#include "app/main_window.h"
#include "link/clock.h"
#include "link/reader_library.h"
#include "link/simulator_control.h"
#include "ui/continuous_loop.h"
#include "ui/dialogs.h"
#include "ui/error_reporter.h"
#include "ui/event_pump.h"

namespace {

// Counts the frames written, each a pass of the loop.
class CountingLibrary final : public rfid::ReaderLibrary {
public:
    explicit CountingLibrary(rfid::ReaderLibrary& inner) : inner_(inner) {}
    rfid::LibraryCall write(unsigned char* bytes, int count) override {
        ++writes;
        return inner_.write(bytes, count);
    }
    rfid::LibraryCall read(unsigned char* buffer, int size) override {
        return inner_.read(buffer, size);
    }
    long writes = 0;

private:
    rfid::ReaderLibrary& inner_;
};

class CountingErrors final : public ErrorReporter {
public:
    int shown = 0;

protected:
    void show(const QString&) override { ++shown; }
};

struct Pump {
    const char* name;
    rfid::EventPump pump;
};

const std::array<Pump, 3> kPumps = {{
    {"blocking (ours)", pumpEvents},
    {"sleeping 1 ms (old)",
     [](std::chrono::milliseconds) {
         QCoreApplication::processEvents();
         std::this_thread::sleep_for(std::chrono::milliseconds(1));
     }},
    {"spinning", [](std::chrono::milliseconds) { QCoreApplication::processEvents(); }},
}};

double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Window {
    explicit Window(const rfid::EventPump& pump, int latencyMs)
        : library(RFIDSIM_PATH),
          control([this](const char* name) { return library.lookup(name); }),
          counting(library),
          window({counting, clock, dialogs, errors, pump, true}) {
        control.reset();
        control.setLatencyMs(latencyMs);
        window.show();
        QCoreApplication::processEvents();
    }
    rfid::DynamicReaderLibrary library;
    rfid::SimulatorControl control;
    CountingLibrary counting;
    rfid::SystemClock clock;
    QtDialogs dialogs;
    CountingErrors errors;
    TForm1 window;
};

struct LoopFigures {
    double passesPerSecond = 0;
    double worstTimerLateMs = 0;
    std::size_t logLines = 0;
};

LoopFigures runLoop(const rfid::EventPump& pump, int latencyMs, double seconds) {
    Window w(pump, latencyMs);
    auto* pause = w.window.findChild<QLineEdit*>("Edit22");
    auto* read = w.window.findChild<QPushButton*>("Button25");
    pause->setText("0");
    QCheckBox box;
    box.setChecked(true);
    ContinuousLoop loop(w.window.session(), w.errors, {&box, pause, {{read, LoopWait::Delay, 0}}});

    // A timer of the window's: how late it fires shows whether the window still answers.
    QElapsedTimer sinceTick;
    double worstLate = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        worstLate = std::max(worstLate, static_cast<double>(sinceTick.nsecsElapsed()) * 1e-6 - 10);
        sinceTick.restart();
    });
    QTimer::singleShot(static_cast<int>(seconds * 1000), [&box] { box.setChecked(false); });
    sinceTick.start();
    tick.start();
    QElapsedTimer elapsed;
    elapsed.start();
    loop.run();
    const double took = static_cast<double>(elapsed.nsecsElapsed()) * 1e-9;
    tick.stop();
    w.window.logView()->flush();
    return {static_cast<double>(w.counting.writes) / took, worstLate,
            w.window.logView()->lineCount()};
}

// The bare write and read pair on the same simulator, as fast as it goes.
double bareExchangesPerSecond(int latencyMs, double seconds) {
    rfid::DynamicReaderLibrary library(RFIDSIM_PATH);
    const rfid::SimulatorControl control(
        [&library](const char* name) { return library.lookup(name); });
    control.reset();
    control.setLatencyMs(latencyMs);
    using Exchange = int (*)(int, int, unsigned char*);
    const auto write = reinterpret_cast<Exchange>(library.lookup("hidWriteData"));
    const auto read = reinterpret_cast<Exchange>(library.lookup("hidReadData"));
    std::array<unsigned char, 6> frame{0xAA, 0x00, 0x01, 0x83, 0x82, 0xBB};
    std::array<unsigned char, 245> reply{};
    long exchanges = 0;
    QElapsedTimer elapsed;
    elapsed.start();
    while (static_cast<double>(elapsed.nsecsElapsed()) * 1e-9 < seconds) {
        write(0, static_cast<int>(frame.size()), frame.data());
        read(0, static_cast<int>(reply.size()), reply.data());
        ++exchanges;
    }
    return static_cast<double>(exchanges) / (static_cast<double>(elapsed.nsecsElapsed()) * 1e-9);
}

// The share of a core a Delayy(1000) in the window costs.
double delayyCorePercent(const rfid::EventPump& pump) {
    Window w(pump, 0);
    const double cpuBefore = cpuSeconds();
    QElapsedTimer elapsed;
    elapsed.start();
    w.window.session().Delayy(1000);
    const double wall = static_cast<double>(elapsed.nsecsElapsed()) * 1e-9;
    return (cpuSeconds() - cpuBefore) / wall * 100;
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Times the window's loops with three event pumps.");
    parser.addHelpOption();
    const QCommandLineOption secondsOption("seconds", "Seconds each loop runs.", "S", "3");
    parser.addOption(secondsOption);
    parser.process(app);
    bool ok = false;
    const double seconds = parser.value(secondsOption).toDouble(&ok);
    if (!ok || seconds <= 0) {
        std::fprintf(stderr, "--seconds must be a positive number\n");
        return 2;
    }

    std::printf("Loop over 读取 (output format), pause 0, log on, %.1f s each\n", seconds);
    std::printf("%-22s %12s %14s %12s %14s %12s\n", "pump", "passes/s", "timer late ms",
                "log lines", "2 ms: pass/s", "Delayy(1000)");
    const double bare = bareExchangesPerSecond(2, seconds);
    for (const Pump& each : kPumps) {
        const LoopFigures fast = runLoop(each.pump, 0, seconds);
        const LoopFigures slow = runLoop(each.pump, 2, seconds);
        const double core = delayyCorePercent(each.pump);
        std::printf("%-22s %12.0f %14.1f %12zu %7.0f (%3.0f%%) %10.1f%%\n", each.name,
                    fast.passesPerSecond, fast.worstTimerLateMs, fast.logLines,
                    slow.passesPerSecond, slow.passesPerSecond / bare * 100, core);
        std::fflush(stdout);
    }
    std::printf("bare exchange with 2 ms latency: %.0f exchanges/s (the %% above is of this)\n",
                bare);
    return 0;
}
