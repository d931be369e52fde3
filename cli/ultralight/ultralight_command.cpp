// rfidctl ultralight: the page's operations, with the page's start values as defaults. Page
// numbers are decimal, as the page's lists show them; unlike the lists they go past 15, for the
// larger cards of the kind.

#include "cli/ultralight/ultralight_command.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <string>
#include <vector>

#include "cards/ultralight/ultralight_commands.h"
#include "cli/argument_checks.h"
#include "cli/commands.h"
#include "cli/operation_pass.h"

namespace rfid::cli {
namespace {

constexpr int kLastPage = 255;

void addAllFlag(CLI::App& command, bool& all) {
    command.add_flag("--all", all, "Wake halted cards too (\"All\"; default \"Idle\")");
}

void addPageOption(CLI::App& command, int& page, const std::string& what) {
    command
        .add_option("PAGE", page,
                    what + ", decimal 0 to 255 (default " + std::to_string(page) + ")")
        ->transform(wholeNumberIn(0, kLastPage));
}

void addReadCommand(CLI::App& ultralight, Pass& chosen) {
    struct Input {
        bool all = false;
        int page = 0;
    };
    auto input = std::make_shared<Input>();
    CLI::App* command = ultralight.add_subcommand(
        "read",
        "Read 16 bytes: the page named and the three after it, going on with page 0 "
        "after the card's last page");
    addPageOption(*command, input->page, "The first page");
    addAllFlag(*command, input->all);
    command->callback([&chosen, input] {
        chosen = operationPass(ultralight::readPages({input->all, std::to_string(input->page)}));
    });
}

void addWriteCommand(CLI::App& ultralight, Pass& chosen) {
    struct Input {
        bool all = false;
        int page = 4;
        std::vector<std::string> data;
    };
    auto input = std::make_shared<Input>();
    CLI::App* command = ultralight.add_subcommand(
        "write",
        "Write one page of 4 bytes. Lock bits (page 2) and OTP bits (page 3) can only "
        "be set: a write there cannot be undone.");
    addPageOption(*command, input->page, "The page");
    command->add_option("DATA", input->data,
                        "4 bytes in hex, in one word or several (default " +
                            std::string(ultralight::kDefaultWriteData) + ")");
    addAllFlag(*command, input->all);
    command->callback([&chosen, input] {
        const std::string data = input->data.empty() ? std::string(ultralight::kDefaultWriteData)
                                                     : CLI::detail::join(input->data, " ");
        chosen =
            operationPass(ultralight::writePage({input->all, std::to_string(input->page), data}));
    });
}

}  // namespace

void addUltralightCommand(CLI::App& app, Pass& chosen) {
    CLI::App* ultralight = app.add_subcommand("ultralight", "Ultralight cards");
    ultralight->require_subcommand(1);

    auto all = std::make_shared<bool>(false);
    CLI::App* uid = ultralight->add_subcommand("uid", "Read the card's 7-byte serial number");
    addAllFlag(*uid, *all);
    uid->callback([&chosen, all] { chosen = operationPass(ultralight::readSerialNumber(*all)); });

    addReadCommand(*ultralight, chosen);
    addWriteCommand(*ultralight, chosen);
    ultralight->add_subcommand("halt", "Halt the card")->callback([&chosen] {
        chosen = operationPass(ultralight::haltCard());
    });
    addUltralightDumpCommand(*ultralight, chosen);
    addUltralightRestoreCommand(*ultralight, chosen);
}

}  // namespace rfid::cli
