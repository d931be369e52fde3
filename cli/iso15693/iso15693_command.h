#pragma once
// The iso15693 command's own subcommands beyond the page's operations; addIso15693Command, in
// cli/commands.h, adds them.

#include "cli/commands.h"

namespace rfid::cli {

void addIso15693DumpCommand(CLI::App& iso15693, Pass& chosen);

}  // namespace rfid::cli
