#pragma once
// The ultralight command's own subcommands beyond the page's operations; addUltralightCommand,
// in cli/commands.h, adds them.

#include "cli/commands.h"

namespace rfid::cli {

void addUltralightDumpCommand(CLI::App& ultralight, Pass& chosen);
void addUltralightRestoreCommand(CLI::App& ultralight, Pass& chosen);

}  // namespace rfid::cli
