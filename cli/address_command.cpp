#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "cli/argument_checks.h"
#include "cli/commands.h"
#include "cli/operation_pass.h"
#include "settings/system_commands.h"

namespace rfid::cli {

void addAddressCommand(CLI::App& app, Pass& chosen) {
    CLI::App* address = app.add_subcommand("address", "The reader's own address (machine ID)");
    address->require_subcommand(1);

    address->add_subcommand("get", "Read the reader's address")->callback([&chosen] {
        chosen = operationPass(readAddress());
    });

    // Any byte, as the window's field: the reader judges the address it receives. The frames
    // that follow still go to --address.
    auto newAddress = std::make_shared<std::string>();
    CLI::App* set = address->add_subcommand("set", "Give the reader a new address");
    set->add_option("HH", *newAddress, "The new address, one byte in hex")
        ->required()
        ->transform(oneByte());
    set->callback([&chosen, newAddress] { chosen = operationPass(setAddress(*newAddress)); });
}

}  // namespace rfid::cli
