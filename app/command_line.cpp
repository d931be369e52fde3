#include "app/command_line.h"

#include <QCommandLineParser>

CommandLine parseCommandLine(const QStringList& arguments) {
    CommandLine result;
    // The parser knows no options with an optional value, so "--sim=FILE" is taken out here
    // and the parser sees a plain "--sim".
    QStringList rest;
    const QString simWithValue = QStringLiteral("--sim=");
    for (const QString& argument : arguments) {
        if (argument.startsWith(simWithValue)) {
            result.fieldFile = argument.mid(simWithValue.size());
            rest.append(QStringLiteral("--sim"));
        } else {
            rest.append(argument);
        }
    }

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("USB 读卡器智能设置: settings and card operations of the RFID reader."));
    // Not addHelpOption(): its --help-all lists Qt's own options, which are read before the
    // window's application object exists and so are refused here.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays help on commandline options."));
    parser.addOption(help);
    parser.addVersionOption();
    const QCommandLineOption sim(
        QStringLiteral("sim"),
        QStringLiteral("Use the simulated reader; --sim=FIELD.json loads a field of cards."));
    const QCommandLineOption library(QStringLiteral("library"),
                                     QStringLiteral("Load the reader library at <path>."),
                                     QStringLiteral("path"));
    const QCommandLineOption expert(
        QStringLiteral("expert"),
        QStringLiteral("Show every page and the hidden groups of the first page."));
    const QCommandLineOption serialPort(
        QStringLiteral("serial-port"),
        QStringLiteral("List <path> among the serial ports, such as the pseudo-terminal of "
                       "rfidsim-serial."),
        QStringLiteral("path"));
    parser.addOptions({sim, library, expert, serialPort});
    parser.process(rest);
    if (parser.isSet(help)) {
        parser.showHelp();
    }

    result.simulator = parser.isSet(sim);
    if (parser.isSet(library)) {
        result.library = parser.value(library);
    }
    result.expert = parser.isSet(expert);
    result.serialPorts = parser.values(serialPort);
    return result;
}
