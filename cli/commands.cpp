#include "cli/commands.h"

#include "cli/devices_command.h"
#include "cli/listen_command.h"

namespace rfid::cli {

void addCommands(CLI::App& app, Pass& chosen) {
    addFormatCommand(app, chosen);
    addAddressCommand(app, chosen);
    addSerialCommand(app, chosen);
    addBaudCommand(app, chosen);
    addSignalCommands(app, chosen);
    addModeCommand(app, chosen);
    addMifareCommand(app, chosen);
    addTypeBCommand(app, chosen);
    addIdCardCommand(app, chosen);
    addUltralightCommand(app, chosen);
    addIso15693Command(app, chosen);
    addDetectCommand(app, chosen);
    addDiffCommand(app, chosen);
    addRawCommand(app, chosen);
    addBatchCommand(app, chosen);
    addSimCommand(app, chosen);
    addDevicesCommand(app, chosen);
    addListenCommand(app, chosen);
}

}  // namespace rfid::cli
