#include "app/command_line.h"

#include <QCommandLineParser>
#include <QFile>
#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Qt's own options, which QApplication takes out of the arguments itself. They are read here
// before there is a QApplication (so that --help works without a display), and so are skipped.
using namespace std::string_view_literals;
constexpr std::array kQtOptionsWithValue = {
    "platform"sv,     "platformpluginpath"sv, "platformtheme"sv, "plugin"sv,  "qwindowgeometry"sv,
    "qwindowtitle"sv, "qwindowicon"sv,        "session"sv,       "display"sv, "name"sv,
    "visual"sv,       "geometry"sv,           "title"sv,         "style"sv,   "stylesheet"sv,
};
// -qmljsdebugger takes its value only after "=".
constexpr std::array kQtFlags = {
    "reverse"sv, "nograb"sv, "dograb"sv, "widgetcount"sv, "testability"sv, "qmljsdebugger"sv,
};

// The option's name without its one or two leading dashes and any "=value"; empty when the
// argument is no option.
std::string_view optionName(std::string_view argument) {
    if (argument.size() < 2 || argument[0] != '-') {
        return {};
    }
    argument.remove_prefix(argument[1] == '-' ? 2 : 1);
    return argument.substr(0, argument.find('='));
}

bool contains(const auto& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Takes the value of "--NAME VALUE" or "--NAME=VALUE" at `arguments[i]` when it is that
// option, advancing `i` past a separate value. A "--NAME" with no value after it is left to the
// parser, which says that the value is missing.
std::optional<std::string> takeValue(const std::vector<std::string>& arguments, std::size_t& i,
                                     std::string_view name) {
    const std::string_view argument = arguments[i];
    if (!argument.starts_with("--") || argument.substr(2, name.size()) != name) {
        return std::nullopt;
    }
    const std::string_view rest = argument.substr(2 + name.size());
    if (rest.starts_with('=')) {
        return std::string(rest.substr(1));
    }
    if (rest.empty() && i + 1 < arguments.size()) {
        return arguments[++i];
    }
    return std::nullopt;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine result;
    // File names are taken out here, as bytes, so that a name that is no UTF-8 reaches the file
    // system unchanged; the parser sees the rest. It knows no options with an optional value, so
    // "--sim=FILE" becomes a plain "--sim".
    QStringList rest;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const std::string_view name = i == 0 ? std::string_view() : optionName(argument);
        if (contains(kQtFlags, name)) {
            continue;
        }
        if (contains(kQtOptionsWithValue, name)) {
            i += argument.find('=') == std::string::npos ? 1 : 0;
            continue;
        }
        if (argument.starts_with("--sim=")) {
            result.fieldFile = argument.substr(6);
            rest.append(QStringLiteral("--sim"));
        } else if (auto library = takeValue(arguments, i, "library")) {
            result.library = std::move(library);
        } else {
            rest.append(QFile::decodeName(QByteArray::fromStdString(argument)));
        }
    }

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("USB 读卡器智能设置: settings and card operations of the RFID reader."));
    // Not addHelpOption(): its --help-all lists Qt's own options, which QApplication reads.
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
    result.expert = parser.isSet(expert);
    result.serialPorts = parser.values(serialPort);
    return result;
}
