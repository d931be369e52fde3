#pragma once
// What the mifare commands share: the options of the mode byte and the key, the key list of a
// dump or restore, and the trailer guard's refusal.

#include <string>
#include <vector>

#include "cards/mifare/key_file.h"
#include "cards/mifare/mifare_commands.h"

namespace CLI {
class App;
}

namespace rfid::cli {

// --all and --key-b.
void addCardAccessOptions(CLI::App& command, mifare::CardAccess& access);
// --key HEX, sent as typed like the page's key field.
void addKeyOption(CLI::App& command, std::string& key);
// --keys FILE: the file is read and checked while the command line is parsed, so that a bad key
// file refuses the command (or the whole batch) before anything is sent.
void addKeyListOption(CLI::App& command, std::vector<mifare::MifareKey>& keys);

// Says on stderr that a write was refused because it would give these trailers malformed access
// bytes, naming them and --force.
void reportLockingWrite(const std::vector<int>& trailers);

}  // namespace rfid::cli
