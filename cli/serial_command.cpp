#include <CLI/CLI.hpp>
#include <memory>
#include <string>
#include <vector>

#include "cli/argument_checks.h"
#include "cli/commands.h"
#include "cli/operation_pass.h"
#include "settings/system_commands.h"

namespace rfid::cli {

void addSerialCommand(CLI::App& app, Pass& chosen) {
    CLI::App* serial = app.add_subcommand("serial", "The reader's eight-byte serial number");
    serial->require_subcommand(1);

    serial->add_subcommand("get", "Read the address and the serial number")->callback([&chosen] {
        chosen = operationPass(readSerialNumber());
    });

    // The bytes may be given as one word or as several ("FF FF ..."); they go out as typed.
    // Writing the serial number overwrites the output format too.
    auto bytes = std::make_shared<std::vector<std::string>>();
    CLI::App* set = serial->add_subcommand("set", "Write the serial number (and output format)");
    set->add_option("HEX", *bytes,
                    "Eight bytes in hex (default \"" + std::string(kDefaultSerialText) + "\")");
    set->callback([&chosen, bytes] {
        std::string text =
            bytes->empty() ? std::string(kDefaultSerialText) : CLI::detail::join(*bytes, " ");
        checkFitsCommand("serial set", "the serial number", text, 1);
        chosen = operationPass(setSerialNumber(text));
    });
}

}  // namespace rfid::cli
