// Timing program for the window's start: from starting a process to the first frame painted of
// its window, for the program on the simulated reader (with its default field, and with the
// field of every family's cards), beside a bare Qt window (a QMainWindow holding a QTabWidget
// and a text view). Every start is a process of its own, this program started again, so that
// each pays the same loading of the same libraries; the kinds take turns, so that the machine's
// drifting load falls on all alike, and the median of each is printed with its ratio to the bare
// window. Besides the whole, each start says when its main() began and when its QApplication
// was made, which splits the time into loading the program, what comes before the GUI (options,
// the field file) and the window itself.
//
// Run: bench_startup [--runs N]     (the offscreen platform unless QT_QPA_PLATFORM says another)

#include <QApplication>
#include <QCommandLineParser>
#include <QMainWindow>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/application.h"

namespace {

using Clock = std::chrono::steady_clock;

long long nowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

// The instants a started process reports on its standard output, on the clock every process of
// the machine shares.
long long mainEntered = 0;
long long applicationMade = 0;

// Watches the application's events for the first paint of the main window. The window's
// widgets are painted and the frame handed to the platform in one pass; a call queued from the
// first paint runs once that pass is over.
class FirstFrame final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            qobject_cast<QMainWindow*>(static_cast<QWidget*>(watched)->window()) != nullptr) {
            seen_ = true;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [] {
                    std::printf("main %lld application %lld frame %lld\n", mainEntered,
                                applicationMade, nowNanoseconds());
                    std::fflush(stdout);
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool seen_ = false;
};

// Called as each QCoreApplication is made; the program makes a plain one to read its options
// first, and the watch goes on the GUI's.
void watchForFirstFrame() {
    QCoreApplication* app = QCoreApplication::instance();
    if (qobject_cast<QApplication*>(app) == nullptr) {
        return;
    }
    applicationMade = nowNanoseconds();
    app->installEventFilter(new FirstFrame(app));
}

int runBareWindow(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    auto* tabs = new QTabWidget;
    tabs->addTab(new QTextEdit, QStringLiteral("Log"));
    window.setCentralWidget(tabs);
    window.resize(1180, 720);
    window.show();
    return QApplication::exec();
}

struct Kind {
    const char* name;
    QStringList arguments;
};

struct Start {
    double toMain = 0;
    double toApplication = 0;
    double toFrame = 0;
};

// Starts this program as `kind` and reads what it reports; false when it reported nothing.
bool timeOneStart(const Kind& kind, Start& start) {
    QTemporaryDir cache;
    QProcess child;
    // A cache folder of its own: the program's journal goes there, and no journal of an earlier
    // run is found there.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), cache.path());
    child.setProcessEnvironment(environment);

    const long long started = nowNanoseconds();
    child.start(QCoreApplication::applicationFilePath(), QStringList{"--child"} + kind.arguments);
    // The platform's own remarks are shown only when the start failed.
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0) {
        std::fputs(child.readAllStandardError().constData(), stderr);
        return false;
    }
    long long mainAt = 0;
    long long applicationAt = 0;
    long long frameAt = 0;
    const QByteArray output = child.readAllStandardOutput();
    if (std::sscanf(output.constData(), "main %lld application %lld frame %lld", &mainAt,
                    &applicationAt, &frameAt) != 3) {
        return false;
    }
    const auto milliseconds = [started](long long at) { return (at - started) / 1e6; };
    start = {milliseconds(mainAt), milliseconds(applicationAt), milliseconds(frameAt)};
    return true;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int runBench(int runs) {
    const std::vector<Kind> kinds = {
        {"bare window (QMainWindow, QTabWidget, QTextEdit)", {"bare"}},
        {"rfid --sim", {"window", "--sim"}},
        {"rfid --sim=sim/fields/all.json", {"window", "--sim=" RFID_ALL_FIELDS}},
    };
    std::vector<std::vector<Start>> starts(kinds.size());
    for (int run = 0; run < runs; ++run) {
        for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
            Start start;
            if (!timeOneStart(kinds[kind], start)) {
                std::fprintf(stderr, "%s: the start reported no frame\n", kinds[kind].name);
                return 1;
            }
            starts[kind].push_back(start);
        }
    }
    std::printf(
        "Start to the first painted frame, platform %s, median of %d starts each "
        "(ms from starting the process)\n",
        qgetenv("QT_QPA_PLATFORM").constData(), runs);
    std::printf("  %-50s %8s %12s %8s %8s\n", "", "main()", "QApplication", "frame", "ratio");
    double bare = 0;
    for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
        std::vector<double> toMain, toApplication, toFrame;
        for (const Start& start : starts[kind]) {
            toMain.push_back(start.toMain);
            toApplication.push_back(start.toApplication);
            toFrame.push_back(start.toFrame);
        }
        const double frame = median(toFrame);
        if (kind == 0) {
            bare = frame;
        }
        std::printf("  %-50s %8.1f %12.1f %8.1f %7.2fx\n", kinds[kind].name, median(toMain),
                    median(toApplication), frame, frame / bare);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    mainEntered = nowNanoseconds();
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
        qAddPreRoutine(watchForFirstFrame);
        // The program sees its own name and the arguments after the kind.
        std::vector<char*> arguments = {argv[0]};
        arguments.insert(arguments.end(), argv + 3, argv + argc);
        int count = static_cast<int>(arguments.size());
        arguments.push_back(nullptr);
        if (std::strcmp(argv[2], "bare") == 0) {
            return runBareWindow(count, arguments.data());
        }
        return runApplication(count, arguments.data());
    }

    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Times the window's start to its first painted frame beside a bare Qt window's.");
    parser.addHelpOption();
    const QCommandLineOption runsOption("runs", "Starts of each kind (the median is printed).", "N",
                                        "7");
    parser.addOption(runsOption);
    parser.process(app);
    bool ok = false;
    const int runs = parser.value(runsOption).toInt(&ok);
    if (!ok || runs < 1) {
        std::fprintf(stderr, "--runs must be a positive number\n");
        return 2;
    }
    return runBench(runs);
}
