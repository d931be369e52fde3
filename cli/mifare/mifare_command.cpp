#include "cli/mifare/mifare_command.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <string>
#include <vector>

#include "cards/mifare/mifare_commands.h"
#include "cards/mifare/trailer_guard.h"
#include "cli/argument_checks.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/mifare/options.h"
#include "cli/operation_pass.h"

namespace rfid::cli {
namespace {

// Data and values may be given as one word or as several ("FF FF ..."); they go out as typed.
std::string joined(const std::vector<std::string>& words, std::string_view fallback) {
    return words.empty() ? std::string(fallback) : CLI::detail::join(words, " ");
}

void addReadCommand(CLI::App& mifare, Pass& chosen) {
    auto read = std::make_shared<mifare::BlockRead>();
    CLI::App* command = mifare.add_subcommand("read", "Read blocks (one to four)");
    command
        ->add_option("--start", read->start,
                     "First block in hex, 00 to FF (default " + read->start + ": block 16)")
        ->type_name("HH")
        ->transform(oneByte());
    command
        ->add_option("--count", read->count,
                     "How many blocks, 01 to 04 (default " + read->count + ")")
        ->type_name("NN")
        ->transform(oneByte());
    addKeyOption(*command, read->key);
    addCardAccessOptions(*command, read->access);
    command->callback([&chosen, read] { chosen = operationPass(mifare::readBlocks(*read)); });
}

void addWriteCommand(CLI::App& mifare, Pass& chosen) {
    struct Input {
        mifare::BlockWrite write;
        std::vector<std::string> data;
        bool force = false;
    };
    auto input = std::make_shared<Input>();
    CLI::App* command = mifare.add_subcommand(
        "write",
        "Write blocks (one to four). A sector trailer whose access bytes lack their inverted "
        "copies would lock its sector for good: such a write is refused (exit status 64) unless "
        "--force is given.");
    command
        ->add_option("--start", input->write.start,
                     "First block in hex, 00 to FF (default " + input->write.start + ")")
        ->type_name("HH")
        ->transform(oneByte());
    command
        ->add_option("--count", input->write.count,
                     "How many blocks, 01 to 04 (default " + input->write.count + ")")
        ->type_name("NN")
        ->transform(oneByte());
    addKeyOption(*command, input->write.key);
    addCardAccessOptions(*command, input->write.access);
    command->add_flag("--force", input->force,
                      "Write a trailer even when its access bytes would lock the sector");
    command->add_option("DATA", input->data,
                        "16 bytes in hex for each block, in one word or several (default "
                        "sixteen FF)");
    command->callback([&chosen, input] {
        mifare::BlockWrite write = input->write;
        write.data = joined(input->data, mifare::kDefaultWriteData);
        chosen = [operation = mifare::writeBlocks(write),
                  force = input->force](Session& session) -> PassStatus {
            const std::vector<int> locked = mifare::trailersLockedByWrite(operation.command);
            if (!locked.empty() && !force) {
                reportLockingWrite(locked);
                return kExitUsage;
            }
            session.run(operation);
            return kByLastReply;
        };
    });
}

using ValueBuilder = Operation (*)(const mifare::ValueChange&);

void addValueCommand(CLI::App& value, Pass& chosen, const std::string& name,
                     const std::string& description, std::string_view defaultValue,
                     ValueBuilder build) {
    struct Input {
        mifare::ValueChange change;
        std::vector<std::string> value;
    };
    auto input = std::make_shared<Input>();
    CLI::App* command = value.add_subcommand(name, description);
    command
        ->add_option("--sector", input->change.sector,
                     "The sector in hex (default " + input->change.sector +
                         "); the reader works on its first data block")
        ->type_name("HH")
        ->transform(oneByte());
    addKeyOption(*command, input->change.key);
    addCardAccessOptions(*command, input->change.access);
    command->add_option("VALUE", input->value,
                        "Four bytes in hex as the card stores them, least significant first "
                        "(default " +
                            std::string(defaultValue) + ")");
    command->callback([&chosen, input, defaultValue, build] {
        mifare::ValueChange change = input->change;
        change.value = joined(input->value, defaultValue);
        checkHexBytes("VALUE", change.value, 4);
        chosen = operationPass(build(change));
    });
}

void addCardNumberCommand(CLI::App& mifare, Pass& chosen) {
    auto read = std::make_shared<mifare::CardNumberRead>();
    CLI::App* command = mifare.add_subcommand(
        "uid", "Read the card number, and whether one card or several are in the field");
    command->add_flag("--all", read->all, "Wake halted cards too (\"All\"; default \"Idle\")");
    command->add_flag("--halt", read->halt, "Halt the card after reading it");
    command->callback([&chosen, read] { chosen = operationPass(mifare::readCardNumber(*read)); });
}

}  // namespace

void addMifareCommand(CLI::App& app, Pass& chosen) {
    CLI::App* mifare = app.add_subcommand("mifare", "Mifare S50/S70 cards");
    mifare->require_subcommand(1);
    addReadCommand(*mifare, chosen);
    addWriteCommand(*mifare, chosen);

    CLI::App* value = mifare->add_subcommand(
        "value", "Initialise a sector's value block, or increment or decrement its value");
    value->require_subcommand(1);
    addValueCommand(*value, chosen, "init", "Initialise the value block",
                    mifare::kDefaultInitialValue, mifare::initialiseValue);
    addValueCommand(*value, chosen, "inc", "Add to the value", mifare::kDefaultValueChange,
                    mifare::incrementValue);
    addValueCommand(*value, chosen, "dec", "Take from the value", mifare::kDefaultValueChange,
                    mifare::decrementValue);

    addCardNumberCommand(*mifare, chosen);
    mifare->add_subcommand("halt", "Halt the card")->callback([&chosen] {
        chosen = operationPass(mifare::haltCard());
    });
    addMifareDumpCommand(*mifare, chosen);
    addMifareRestoreCommand(*mifare, chosen);
    addMifareDecodeCommand(*mifare, chosen);
}

}  // namespace rfid::cli
