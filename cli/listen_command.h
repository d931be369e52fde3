#pragma once
// `rfidctl listen PORT`: listens to a reader on a serial port as the window does in its card
// detection state, and prints one line per card the reader reports. It never writes to the
// port and talks to no reader library.

#include <ostream>
#include <string>

#include "cli/request.h"
#include "link/card_messages.h"
#include "link/serial_blocks.h"

namespace CLI {
class App;
}

namespace rfid::cli {

// Adds the "listen" subcommand. rfidctl runs it through runListenCommand; a batch refuses it,
// since it runs until stopped.
void addListenCommand(CLI::App& app, Pass& chosen);

// Listens as the parsed "listen" subcommand says until SIGINT or SIGTERM (exit status 0,
// after printing what had arrived), or until the port is lost (2). A port that cannot be opened
// gives 2 as well; options that only concern reader libraries give 64. One file per system:
// on Windows it says that serial ports are not available there yet, and gives 64.
int runListenCommand(const CLI::App& listen, const GlobalOptions& options, std::ostream& out,
                     std::ostream& err);

// Prints the blocks of one port: with `trace`, each block as it came; then each card detected,
// on one line with the card kind and the identifier as the window reports them, a message cut
// short and data that is no message each on a line of their own (data not again with `trace`),
// or each as one JSON object a line.
class CardPrinter {
public:
    CardPrinter(std::ostream& out, bool trace, bool json);
    // False once the output could not be written.
    bool print(const SerialBlock& block);
    // The port is closing: a message still waiting for its rest is printed as cut.
    bool finish();

private:
    void show(const SerialMessage& message);

    std::ostream& out_;
    bool trace_;
    bool json_;
    CardMessageReader reader_;
};

}  // namespace rfid::cli
