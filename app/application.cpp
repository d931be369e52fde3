#include "app/application.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/display_guard.h"
#include "app/log_recovery.h"
#include "app/log_view/log_journal.h"
#include "app/log_view/log_view.h"
#include "app/main_window.h"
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
        return "the reader library has no simulator control functions";
    }
    return control.loadFieldFile(path);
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
    std::optional<DisplayGuard> display(std::in_place);
    QApplication app(argc, argv);
    display.reset();
    nameProgram();
    QApplication::setApplicationDisplayName(QStringLiteral("RFID"));
    // Desktops match the window to its menu entry and icon by this name (Wayland's app id).
    QApplication::setDesktopFileName(QStringLiteral(RFID_APPLICATION_ID));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(RFID_APPLICATION_ID)));
    rfid::DynamicReaderLibrary library(rfid::chooseReaderLibrary(
        options.library, options.simulator || options.fieldFile.has_value(),
        std::getenv(rfid::kLibraryEnvironmentVariable), rfid::programDirectory()));
    // A field file that cannot be loaded leaves the simulator on its default field: the window
    // still opens, and says why over itself.
    QString fieldError;
    if (options.fieldFile) {
        const std::string error = loadField(library, *options.fieldFile);
        if (!error.empty()) {
            fieldError = QStringLiteral("无法载入卡片场 %1：%2\n使用模拟读卡器的默认卡片场。")
                             .arg(QFile::decodeName(QByteArray::fromStdString(*options.fieldFile)),
                                  QString::fromStdString(error));
            std::fprintf(stderr, "%s\n", fieldError.toLocal8Bit().constData());
        }
    }

    rfid::SystemClock clock;
    QtDialogs dialogs;
    MessageBoxErrorReporter errors;
    TForm1 window({library, clock, dialogs, errors, pumpEvents, options.expert});
    errors.setParent(&window);
    window.GetCom(options.serialPorts);
    if (const QScreen* screen = window.screen()) {
        window.move(screen->availableGeometry().center() - window.rect().center());
    }
    window.show();
    // The log is journaled as it grows, so that a crash loses none of it; what earlier runs
    // left unsaved is offered first. Without a journal the window works as before.
    const QString journals = journalFolder();
    QTimer::singleShot(0, &window, [&window, &dialogs, &errors, journals] {
        offerRecovery(&window, dialogs, errors, journals);
        QString error;
        if (auto journal = LogJournal::create(journals, &error)) {
            window.logView()->keepTextIn(journals);
            window.logView()->setJournal(std::move(journal));
        } else {
            std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
            showJournalOff(window.statusBar(), error);
        }
    });
    if (!fieldError.isEmpty()) {
        QTimer::singleShot(0, &window, [&window, fieldError] {
            QMessageBox::warning(&window, QStringLiteral("RFID"), fieldError);
        });
    }
    return QApplication::exec();
}
