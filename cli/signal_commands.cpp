#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "cli/argument_checks.h"
#include "cli/commands.h"
#include "cli/operation_pass.h"
#include "settings/system_commands.h"

namespace rfid::cli {
namespace {

using SignalBuilder = Operation (*)(std::string_view period, std::string_view count);

void addSignalCommand(CLI::App& app, Pass& chosen, const std::string& name,
                      const std::string& description, SignalBuilder build) {
    struct Timing {
        std::string period{kDefaultPeriodText};
        std::string count{kDefaultCountText};
    };
    auto timing = std::make_shared<Timing>();
    CLI::App* command = app.add_subcommand(name, description);
    command
        ->add_option("PERIOD", timing->period,
                     "Period, one byte in hex (default " + timing->period + ")")
        ->transform(oneByte());
    command
        ->add_option("COUNT", timing->count,
                     "Count, one byte in hex (default " + timing->count + ")")
        ->transform(oneByte());
    command->callback(
        [&chosen, timing, build] { chosen = operationPass(build(timing->period, timing->count)); });
}

}  // namespace

void addSignalCommands(CLI::App& app, Pass& chosen) {
    addSignalCommand(app, chosen, "led", "Set the LED's period and count", setLed);
    addSignalCommand(app, chosen, "led-r", "Set the second LED's period and count", setLedR);
    addSignalCommand(app, chosen, "buzzer", "Set the buzzer's period and count", setBuzzer);
}

}  // namespace rfid::cli
