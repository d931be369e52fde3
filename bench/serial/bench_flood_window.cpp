// Timing program for the window's serial port under a flood: the window in the reading state
// "USB数据调试状态" (each block traced in the log) with the log kept in a file and journaled as
// the program does, its port open on a pseudo-terminal that a thread of this program fills as
// fast as it takes bytes, for a given time. Then "COM关闭" is clicked while the flood goes on,
// the click queued behind whatever the window has still to do, as an operator's click is.
//
// It prints one line of figures: the bytes sent and shown, the window's peak and final resident
// memory, the time from the click to the port being closed, how late a 10 ms timer of the window
// fired at worst during the flood, and how long the window stayed busy after the close. With
// --idle nothing is sent: the same window, port open, as the baseline.
//
// Run: bench_flood_window [--seconds S] [--idle]     (scripts/flood-window runs both)

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

#include "app/communication_group.h"
#include "app/journal/log_journal.h"
#include "app/log_view/log_view.h"
#include "app/main_window.h"
#include "app/serial_port.h"
#include "link/clock.h"
#include "link/reader_library.h"
#include "tests/support/line_flood.h"
#include "ui/dialogs.h"
#include "ui/error_reporter.h"
#include "ui/event_pump.h"

namespace {

class CountingErrors final : public ErrorReporter {
public:
    int shown = 0;

protected:
    void show(const QString&) override { ++shown; }
};

// A field of /proc/self/status in KiB.
long statusKiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field)) {
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLong();
        }
    }
    return -1;
}

void printHeader() {
    std::printf("%-8s %8s %10s %10s %10s %9s %9s %9s %11s %10s\n", "run", "seconds", "sent MB",
                "shown KB", "dropped MB", "peak MB", "end MB", "close ms", "timer late", "busy ms");
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption secondsOption("seconds", "How long the flood lasts (60).", "S", "60");
    const QCommandLineOption idleOption("idle", "Send nothing: the baseline.");
    const QCommandLineOption headerOption("header", "Print the heading of the figures and end.");
    parser.addOptions({secondsOption, idleOption, headerOption});
    parser.process(app);
    if (parser.isSet(headerOption)) {
        printHeader();
        return 0;
    }
    const int seconds = std::max(1, parser.value(secondsOption).toInt());
    const bool idle = parser.isSet(idleOption);

    int reader = -1;
    int program = -1;
    char path[128] = {};
    if (::openpty(&reader, &program, path, nullptr, nullptr) != 0) {
        std::fprintf(stderr, "bench_flood_window: no pseudo-terminal\n");
        return 1;
    }

    rfid::DynamicReaderLibrary library(RFIDSIM_PATH);
    rfid::SystemClock clock;
    QtDialogs dialogs;
    CountingErrors errors;
    // Made before the window, so that it goes after the journal the window holds.
    QTemporaryDir journals;
    TForm1 window({library, clock, dialogs, errors, pumpEvents, true});
    window.show();
    // The log kept in a file and journaled, as the program does from its start.
    QString error;
    if (std::unique_ptr<LogJournal> journal = LogJournal::create(journals.path(), &error)) {
        window.logView()->keepTextIn(journals.path());
        window.logView()->setJournal(std::move(journal));
    } else {
        std::fprintf(stderr, "bench_flood_window: no journal: %s\n", qPrintable(error));
    }
    window.N7Click();
    auto* group = window.findChild<CommunicationGroup*>("GroupBox1");
    auto* ports = window.findChild<QComboBox*>("ComboBox1");
    ports->addItem(QString::fromLocal8Bit(path));
    ports->setCurrentIndex(ports->count() - 1);
    group->ComboBox1Change();
    const SerialPort& port = group->serialPort();
    if (!port.isOpen()) {
        std::fprintf(stderr, "bench_flood_window: the port did not open\n");
        return 1;
    }

    std::optional<rfid::testing::LineFlood> flood;
    if (!idle) {
        flood.emplace(reader);
    }
    QEventLoop loop;
    qint64 worstLateMs = 0;
    QElapsedTimer sinceTick;
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        worstLateMs = std::max(worstLateMs, sinceTick.elapsed() - 10);
        sinceTick.restart();
    });
    sinceTick.start();
    tick.start();
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    tick.stop();

    // The click waits its turn behind what the window has queued, as the operator's does; the
    // group's own handler, connected first, has closed the port when this one runs.
    auto* closeButton = window.findChild<QPushButton*>("Button2");
    QElapsedTimer sinceClick;
    double closeMs = -1;
    QObject::connect(closeButton, &QPushButton::clicked, [&] {
        closeMs = double(sinceClick.nsecsElapsed()) / 1e6;
        loop.quit();
    });
    sinceClick.start();
    QMetaObject::invokeMethod(closeButton, &QPushButton::click, Qt::QueuedConnection);
    loop.exec();
    if (port.isOpen()) {
        std::fprintf(stderr, "bench_flood_window: the click did not close the port\n");
        return 1;
    }
    QElapsedTimer sinceClose;
    sinceClose.start();
    qint64 busyMs = 0;
    QTimer::singleShot(0, &loop, [&] {
        busyMs = sinceClose.elapsed();
        loop.quit();
    });
    loop.exec();
    const std::uint64_t sent = flood ? flood->sent() : 0;
    if (flood) {
        flood->stop();
    }

    LogView* log = window.logView();
    log->flush();
    std::uint64_t shown = 0;
    std::uint64_t dropped = 0;
    const QString droppedStart = QStringLiteral("串口数据来得太快，已丢弃 ");
    for (std::size_t i = 0; i < log->lineCount(); ++i) {
        const QString line = log->lineText(i);
        if (line.startsWith(droppedStart)) {
            dropped += line.mid(droppedStart.size()).section(' ', 0, 0).toULongLong();
        } else if (line.startsWith(' ')) {
            shown += std::uint64_t(line.size() / 3);
        }
    }
    constexpr double kMB = 1024.0 * 1024.0;
    std::printf("%-8s %8d %10.1f %10.1f %10.1f %9.1f %9.1f %9.2f %11lld %10lld\n",
                idle ? "idle" : "flood", seconds, double(sent) / kMB, double(shown) / 1024.0,
                double(dropped) / kMB, double(statusKiB("VmHWM:")) / 1024.0,
                double(statusKiB("VmRSS:")) / 1024.0, closeMs, static_cast<long long>(worstLateMs),
                static_cast<long long>(busyMs));
    ::close(reader);
    ::close(program);
    return errors.shown == 0 ? 0 : 1;
}
