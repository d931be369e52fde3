#include "app/application.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/display_guard.h"
#include "app/journal/journal_status.h"
#include "app/journal/log_journal.h"
#include "app/journal/log_recovery.h"
#include "app/log_view/log_view.h"
#include "app/main_window.h"
#include "app/qt_translation.h"
#include "app/reader_choice.h"
#include "link/clock.h"
#include "link/library_choice.h"
#include "link/reader_library.h"
#include "link/simulator_control.h"
#include "ui/dialogs.h"
#include "ui/error_reporter.h"
#include "ui/event_pump.h"

namespace {

// The error text of loading the field file at `path` into the simulator; empty on success.
std::string loadField(rfid::DynamicReaderLibrary& library, const std::string& path) {
    const rfid::SimulatorControl control(
        [&library](const char* name) { return library.lookup(name); });
    if (!control.available()) {
        return "cannot load field file " + path + ": the reader library " + library.path() +
               " is not the simulated reader";
    }
    return control.loadFieldFile(path);
}

// Exit status of a wrong start: a field file that cannot be loaded, as rfidctl gives it.
constexpr int kExitUsage = 64;

ReaderChoice::Kind readerKind(const CommandLine& options, const char* environment) {
    if (options.library && !options.library->empty()) {
        return ReaderChoice::Kind::Named;
    }
    if (options.simulator || options.fieldFile) {
        return ReaderChoice::Kind::Simulator;
    }
    return environment != nullptr && *environment != '\0' ? ReaderChoice::Kind::Named
                                                          : ReaderChoice::Kind::Device;
}

void nameProgram() {
    QCoreApplication::setApplicationName(QStringLiteral("RFID"));
    QCoreApplication::setApplicationVersion(QStringLiteral(RFID_VERSION));
}

}  // namespace

int runApplication(int argc, char** argv) {
    // Options are read before the GUI starts, so that --help and --version work without a
    // display.
    CommandLine options;
    {
        const std::vector<std::string> arguments(argv, argv + argc);
        QCoreApplication reading(argc, argv);
        nameProgram();
        options = parseCommandLine(arguments);
    }
    const char* environment = std::getenv(rfid::kLibraryEnvironmentVariable);
    const ReaderChoice reader{
        readerKind(options, environment),
        rfid::chooseReaderLibrary(options.library,
                                  options.simulator || options.fieldFile.has_value(), environment,
                                  rfid::programDirectory()),
        options.fieldFile};
    rfid::DynamicReaderLibrary library(reader.path);
    // The operator asked for these cards: a window on other cards would answer wrongly. Checked
    // before the window opens, so that it is said without a display too.
    if (options.fieldFile) {
        const std::string error = loadField(library, *options.fieldFile);
        if (!error.empty()) {
            std::fprintf(stderr, "rfid: %s\n", error.c_str());
            return kExitUsage;
        }
    }

    std::optional<DisplayGuard> display(std::in_place);
    QApplication app(argc, argv);
    display.reset();
    nameProgram();
    QApplication::setApplicationDisplayName(QStringLiteral("RFID"));
    // Desktops match the window to its menu entry and icon by this name (Wayland's app id).
    QApplication::setDesktopFileName(QStringLiteral(RFID_APPLICATION_ID));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(RFID_APPLICATION_ID)));
    if (const QString missing = loadQtChineseTranslation(app); !missing.isEmpty()) {
        std::fprintf(stderr, "rfid: %s\n", missing.toLocal8Bit().constData());
    }

    QSize size(1180, 720);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        size = size.boundedTo(screen->availableGeometry().size());
    }
    rfid::SystemClock clock;
    QtDialogs dialogs;
    MessageBoxErrorReporter errors;
    TForm1 window({library, clock, dialogs, errors, pumpEvents, options.expert, reader, size});
    errors.setParent(&window);
    if (const QScreen* screen = window.screen()) {
        window.move(screen->availableGeometry().center() - window.rect().center());
    }
    window.show();
    // The log is journaled as it grows, so that a crash loses none of it; what earlier runs
    // left unsaved is offered first. Without a journal the window works as before.
    const QString journals = journalFolder();
    // What can wait comes after the window has shown itself: the serial ports found on the
    // system (asking each takes a while) and the journals of earlier runs.
    QTimer::singleShot(0, &window, [&window, &dialogs, &errors, &options, journals] {
        window.GetCom(options.serialPorts);
        offerRecovery(&window, dialogs, errors, journals);
        QString error;
        if (auto journal = LogJournal::create(journals, &error)) {
            followJournal(window.statusBar(), *journal);
            window.logView()->keepTextIn(journals);
            window.logView()->setJournal(std::move(journal));
        } else {
            std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
            showJournalOff(window.statusBar(), error);
        }
    });
    return QApplication::exec();
}
