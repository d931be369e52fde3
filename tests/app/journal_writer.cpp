// Writes log lines through a log view journaling into the folder given, says so on stdout, and
// waits to be killed: the test's stand-in for a program that crashes mid-run.

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <string>

#include "app/journal/log_journal.h"
#include "app/log_view/log_view.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: journal_writer FOLDER LINES\n");
        return 2;
    }
    QString error;
    auto journal = LogJournal::create(arguments[1], &error);
    if (!journal) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    LogView view;
    view.setJournal(std::move(journal));
    const long lines = arguments[2].toLong();
    for (long i = 0; i < lines; ++i) {
        view.appendLine("03:04:05 PM  读卡 " + std::to_string(i) + (i % 3 == 2 ? "\r\n" : ""));
        if (i % 1000 == 999) {
            view.flush();
        }
    }
    view.flush();
    std::printf("written\n");
    std::fflush(stdout);
    return QApplication::exec();
}
