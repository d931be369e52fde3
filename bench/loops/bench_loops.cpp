// Timing program for the window's loops: a continuous loop over "读取" of the output format
// page with the pause field at 0, on the simulated reader, with the log on, run with three event
// pumps side by side: the one the window uses (blocks until the next event or the deadline),
// one that sleeps a millisecond after every run (the old one), and one that never waits (spins).
// For each it prints the loop's passes per second, how late a 10 ms timer of the window fired
// at worst, the same with the simulator answering after 2 ms beside the bare exchange's rate
// (the two taking turns), and the share of a core that a Delayy(1000) costs.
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

// The continuous loop over "读取" with the pause at 0, in one window.
class ReadLoop {
public:
    ReadLoop(const rfid::EventPump& pump, int latencyMs)
        : w_(pump, latencyMs),
          pause_(w_.window.findChild<QLineEdit*>("Edit22")),
          loop_(w_.window.session(), w_.errors,
                {&box_,
                 pause_,
                 {{w_.window.findChild<QPushButton*>("Button25"), LoopWait::Delay, 0}}}) {
        pause_->setText("0");
    }

    // Runs the loop for about `seconds`; returns the passes and the seconds they took.
    std::pair<long, double> run(double seconds) {
        const long before = w_.counting.writes;
        box_.setChecked(true);
        QTimer::singleShot(static_cast<int>(seconds * 1000), [this] { box_.setChecked(false); });
        QElapsedTimer elapsed;
        elapsed.start();
        loop_.run();
        return {w_.counting.writes - before, static_cast<double>(elapsed.nsecsElapsed()) * 1e-9};
    }

    Window& window() { return w_; }

private:
    Window w_;
    QLineEdit* pause_;
    QCheckBox box_;
    ContinuousLoop loop_;
};

LoopFigures runLoop(const rfid::EventPump& pump, double seconds) {
    ReadLoop loop(pump, 0);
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
    sinceTick.start();
    tick.start();
    const auto [passes, took] = loop.run(seconds);
    tick.stop();
    TForm1& window = loop.window().window;
    window.logView()->flush();
    return {static_cast<double>(passes) / took, worstLate, window.logView()->lineCount()};
}

// Exchanges the bare write and read pair on the window's simulator, as fast as it goes.
std::pair<long, double> bareExchanges(rfid::DynamicReaderLibrary& library, double seconds) {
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
    return {exchanges, static_cast<double>(elapsed.nsecsElapsed()) * 1e-9};
}

struct LatencyFigures {
    double passesPerSecond = 0;
    double bareExchangesPerSecond = 0;
};

// The loop with the simulator answering after 2 ms, against the bare exchange on the same
// simulator. The two take turns in short slices, so that the machine's drifting load falls on
// both alike. The loop runs without the 10 ms timer: that probe would cost it a share of its own.
LatencyFigures runAgainstBare(const rfid::EventPump& pump, double seconds) {
    // Each restart of the loop costs it a frame of the window, repainted after the bare
    // exchange's slice: a handful of slices keeps that small beside the loop's own cost.
    constexpr int kSlices = 4;
    ReadLoop loop(pump, 2);
    long passes = 0;
    long exchanges = 0;
    double loopSeconds = 0;
    double bareSeconds = 0;
    for (int slice = 0; slice < kSlices; ++slice) {
        const auto [bare, bareTook] = bareExchanges(loop.window().library, seconds / kSlices);
        exchanges += bare;
        bareSeconds += bareTook;
        const auto [looped, loopTook] = loop.run(seconds / kSlices);
        passes += looped;
        loopSeconds += loopTook;
    }
    return {static_cast<double>(passes) / loopSeconds,
            static_cast<double>(exchanges) / bareSeconds};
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
    std::printf("%-22s %10s %14s %10s %13s %13s %6s %13s\n", "pump", "passes/s", "timer late ms",
                "log lines", "2 ms: pass/s", "bare: exch/s", "share", "Delayy(1000)");
    for (const Pump& each : kPumps) {
        const LoopFigures fast = runLoop(each.pump, seconds);
        const LatencyFigures slow = runAgainstBare(each.pump, seconds);
        const double core = delayyCorePercent(each.pump);
        std::printf("%-22s %10.0f %14.1f %10zu %13.0f %13.0f %5.1f%% %12.1f%%\n", each.name,
                    fast.passesPerSecond, fast.worstTimerLateMs, fast.logLines,
                    slow.passesPerSecond, slow.bareExchangesPerSecond,
                    slow.passesPerSecond / slow.bareExchangesPerSecond * 100, core);
        std::fflush(stdout);
    }
    return 0;
}
