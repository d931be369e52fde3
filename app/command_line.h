#pragma once
// The program's options:
//   --sim              run on the simulated reader with its default field of cards
//   --sim=FIELD.json   the same, with the field described in FIELD.json
//   --library PATH     load the reader library at PATH
//   --expert           show every page's tab and the hidden groups of the first page
//   --serial-port PATH list PATH among the serial ports (may be given more than once)
//   --help, --version
// and Qt's own options (-platform offscreen, -style fusion, ...), which are left to Qt.

#include <QStringList>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    bool simulator = false;
    // File names exactly as given: the system's names need not be valid UTF-8.
    std::optional<std::string> fieldFile;
    std::optional<std::string> library;
    bool expert = false;
    // Ports the system does not list as serial ports, such as pseudo-terminals.
    QStringList serialPorts;
};

// Parses the program's arguments (the first one is the program) as the system gave them.
// --help and --version print their text and end the program, as does an unknown option, with a
// message. Needs a QCoreApplication.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);
