#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "cli/commands.h"
#include "cli/operation_pass.h"
#include "settings/system_commands.h"

namespace rfid::cli {

void addBaudCommand(CLI::App& app, Pass& chosen) {
    CLI::App* baud = app.add_subcommand("baud", "The reader's baud rate");
    baud->require_subcommand(1);

    // Any text goes out as the window's editable list sends it: a rate the reader does not know
    // sends the command without a rate code, and the reader's answer is reported.
    auto rate = std::make_shared<std::string>(kDefaultBaudRateText);
    CLI::App* set = baud->add_subcommand("set", "Set the baud rate");
    set->add_option(
        "RATE", *rate,
        "One of " + CLI::detail::join(kBaudRateTexts, " ") + " (default " + *rate + ")");
    set->callback([&chosen, rate] { chosen = operationPass(setBaudRate(*rate)); });
}

}  // namespace rfid::cli
