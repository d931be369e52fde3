#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "cli/operation_pass.h"
#include "settings/system_commands.h"

namespace rfid::cli {

// The reading-mode switches are only sent: the log shows nothing unless --trace is on, and the
// exit status still follows the reply.
void addModeCommand(CLI::App& app, Pass& chosen) {
    CLI::App* mode =
        app.add_subcommand("mode", "Switch the reader between active and passive reading");
    mode->require_subcommand(1);
    mode->add_subcommand("active", "Active reading")->callback([&chosen] {
        chosen = operationPass(activeReading());
    });
    mode->add_subcommand("passive", "Passive reading")->callback([&chosen] {
        chosen = operationPass(passiveReading());
    });
}

}  // namespace rfid::cli
