#pragma once
// The program's options:
//   --sim              run on the simulated reader with its default field of cards
//   --sim=FIELD.json   the same, with the field described in FIELD.json
//   --library PATH     load the reader library at PATH
//   --expert           show every page's tab and the hidden groups of the first page
//   --serial-port PATH list PATH among the serial ports (may be given more than once)
//   --help, --version

#include <QStringList>
#include <optional>

struct CommandLine {
    bool simulator = false;
    std::optional<QString> fieldFile;
    std::optional<QString> library;
    bool expert = false;
    // Ports the system does not list as serial ports, such as pseudo-terminals.
    QStringList serialPorts;
};

// Parses the program's arguments (the first one is the program). --help and --version print
// their text and end the program, as does an unknown option, with a message.
CommandLine parseCommandLine(const QStringList& arguments);
