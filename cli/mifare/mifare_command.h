#pragma once
// The mifare command's own subcommands beyond the page's operations; addMifareCommand, in
// cli/commands.h, adds them.

#include "cli/commands.h"

namespace rfid::cli {

void addMifareDumpCommand(CLI::App& mifare, Pass& chosen);
void addMifareRestoreCommand(CLI::App& mifare, Pass& chosen);
void addMifareDecodeCommand(CLI::App& mifare, Pass& chosen);

}  // namespace rfid::cli
