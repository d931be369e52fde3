#include "app/application.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <cstdio>
#include <cstdlib>

#include "app/command_line.h"
#include "app/error_reporter.h"
#include "app/file_dialogs.h"
#include "app/main_window.h"
#include "link/clock.h"
#include "link/library_choice.h"
#include "link/reader_library.h"
#include "link/simulator_control.h"

namespace {

std::optional<std::string> toStd(const std::optional<QString>& text) {
    if (!text) {
        return std::nullopt;
    }
    return text->toStdString();
}

// A field file that cannot be loaded leaves the simulator on its default field; the program
// still starts and says why.
void loadField(rfid::DynamicReaderLibrary& library, const QString& path) {
    const rfid::SimulatorControl control(
        [&library](const char* name) { return library.lookup(name); });
    std::string error = control.available()
                            ? control.loadFieldFile(path.toStdString())
                            : "the reader library has no simulator control functions";
    if (error.empty()) {
        return;
    }
    const QString message = QStringLiteral("无法载入卡片场 %1：%2\n使用模拟读卡器的默认卡片场。")
                                .arg(path, QString::fromStdString(error));
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    QMessageBox::warning(nullptr, QStringLiteral("RFID"), message);
}

}  // namespace

int runApplication(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("RFID"));
    QApplication::setApplicationDisplayName(QStringLiteral("RFID"));
    QApplication::setApplicationVersion(QStringLiteral(RFID_VERSION));

    const CommandLine options = parseCommandLine(QApplication::arguments());
    rfid::DynamicReaderLibrary library(rfid::chooseReaderLibrary(
        toStd(options.library), options.simulator || options.fieldFile.has_value(),
        std::getenv(rfid::kLibraryEnvironmentVariable), rfid::programDirectory()));
    if (options.fieldFile) {
        loadField(library, *options.fieldFile);
    }

    rfid::SystemClock clock;
    QtFileDialogs dialogs;
    MessageBoxErrorReporter errors;
    TForm1 window({library, clock, dialogs, errors, options.expert});
    errors.setParent(&window);
    if (const QScreen* screen = window.screen()) {
        window.move(screen->availableGeometry().center() - window.rect().center());
    }
    window.show();
    return QApplication::exec();
}
