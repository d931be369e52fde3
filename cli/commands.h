#pragma once
// The commands of rfidctl. Each lives in its own file and adds its subcommand to the top-level
// app; once parsed, it puts what one pass does into `chosen`. addCommands is the one list of them.

#include "cli/request.h"

namespace CLI {
class App;
}

namespace rfid::cli {

void addCommands(CLI::App& app, Pass& chosen);

void addFormatCommand(CLI::App& app, Pass& chosen);
void addAddressCommand(CLI::App& app, Pass& chosen);
void addSerialCommand(CLI::App& app, Pass& chosen);
void addBaudCommand(CLI::App& app, Pass& chosen);
void addSignalCommands(CLI::App& app, Pass& chosen);
void addModeCommand(CLI::App& app, Pass& chosen);
void addRawCommand(CLI::App& app, Pass& chosen);
void addBatchCommand(CLI::App& app, Pass& chosen);
void addSimCommand(CLI::App& app, Pass& chosen);
void addDetectCommand(CLI::App& app, Pass& chosen);
void addDiffCommand(CLI::App& app, Pass& chosen);

// The card families, each in its own folder cli/<family>/.
void addMifareCommand(CLI::App& app, Pass& chosen);
void addTypeBCommand(CLI::App& app, Pass& chosen);
void addIdCardCommand(CLI::App& app, Pass& chosen);
void addUltralightCommand(CLI::App& app, Pass& chosen);
void addIso15693Command(CLI::App& app, Pass& chosen);

}  // namespace rfid::cli
