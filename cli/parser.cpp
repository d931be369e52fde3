#include "cli/parser.h"

#include <algorithm>

#include "cli/command_words.h"
#include "cli/commands.h"
#include "cli/exit_status.h"

namespace rfid::cli {

Parser::Parser()
    : app_(
          "rfidctl: send commands to the RFID reader/writer and show the log lines.\n"
          "Exit status: 0 when the last reply succeeded, 1 when the reader reported a failure,\n"
          "2 for no reply, a damaged reply or a library failure, 3 when a mifare dump or restore\n"
          "left blocks unread or unwritten, 64 for wrong usage or a command refused before it\n"
          "sent anything, 74 when standard output, or a mifare dump file after the card was read,\n"
          "could not be written.\n"
          "With --sim, each run starts a fresh simulated reader, its cards as FIELD.json\n"
          "describes them (no card without it): what a run writes to a card is gone in the next.\n"
          "Give the commands as the lines of one batch to keep what they change.",
          "rfidctl") {
    app_.set_version_flag("--version", std::string("rfidctl ") + RFID_VERSION);
    // Every usage error says whose it is, as every other message of the tool does.
    app_.failure_message([](const CLI::App*, const CLI::Error& error) {
        return std::string("rfidctl: ") + error.what() +
               "\nRun with --help for more information.\n";
    });
    // Options may follow the command too ("format get --trace"); subcommands made after this
    // hand options they do not know to the top level.
    app_.fallthrough();
    app_.require_subcommand(1);
    addGlobalOptions(app_, options_);
    addCommands(app_, chosen_);
}

Request Parser::parse(int argc, const char* const* argv) {
    startAfresh();
    app_.parse(argc, argv);
    return parsed();
}

Request Parser::parse(std::string line) {
    startAfresh();
    std::vector<std::string> words = commandWords(std::move(line));
    // CLI11 takes the words last first.
    std::reverse(words.begin(), words.end());
    app_.parse(words);
    return parsed();
}

void Parser::startAfresh() {
    options_ = GlobalOptions{};
    chosen_ = nullptr;
}

Request Parser::parsed() {
    const std::vector<CLI::App*> commands = app_.get_subcommands();
    std::string path;
    for (const CLI::App* command = commands.empty() ? nullptr : commands.front();
         command != nullptr;) {
        path += (path.empty() ? "" : " ") + command->get_name();
        const std::vector<CLI::App*> below = command->get_subcommands();
        command = below.empty() ? nullptr : below.front();
    }
    return Request{options_, commands.empty() ? std::string() : commands.front()->get_name(), path,
                   chosen_};
}

int Parser::exit(const CLI::ParseError& error, std::ostream& out, std::ostream& err) {
    // CLI11 says only "A subcommand is required"; name the word it did not know and the choices.
    const CLI::App* deepest = &app_;
    while (!deepest->get_subcommands().empty()) {
        deepest = deepest->get_subcommands().front();
    }
    if (error.get_exit_code() != 0 && deepest->get_require_subcommand_min() > 0) {
        std::string choices;
        for (const CLI::App* command : deepest->get_subcommands({})) {
            choices += (choices.empty() ? "" : ", ") + command->get_name();
        }
        const std::vector<std::string> unknown = app_.remaining(true);
        if (!unknown.empty() && unknown.front().starts_with('-')) {
            err << "rfidctl: " << unknown.front()
                << " is not an option here; a command is required";
        } else {
            err << "rfidctl: "
                << (unknown.empty() ? "a command is required"
                                    : unknown.front() + " is not a command");
        }
        err << ": one of " << choices << "\nRun with --help for more information.\n";
        return kExitUsage;
    }
    return app_.exit(error, out, err) == 0 ? kExitSuccess : kExitUsage;
}

}  // namespace rfid::cli
