#include "cli/options.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <memory>

#include "cli/argument_checks.h"
#include "link/whole_number.h"
#include "settings/wait_time.h"

namespace rfid::cli {
namespace {

constexpr const char* kSimOption = "--sim";

// Help shows the optional field file of --sim as it is given.
class HelpFormatter final : public CLI::Formatter {
public:
    std::string make_option_name(const CLI::Option* option, bool positional) const override {
        if (!positional && option->get_name() == kSimOption) {
            return std::string(kSimOption) + "[=FIELD.json]";
        }
        return CLI::Formatter::make_option_name(option, positional);
    }
};

// The address selector's entry for `text` (00 to 20, letters in either case; the selector
// lists them in lower case), or nullopt.
std::optional<std::string> selectorAddress(const std::string& text) {
    if (text.size() != 2 || !std::isxdigit(static_cast<unsigned char>(text[0])) ||
        !std::isxdigit(static_cast<unsigned char>(text[1]))) {
        return std::nullopt;
    }
    std::string entry;
    for (const char c : text) {
        entry += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (std::stoi(entry, nullptr, 16) > 0x20) {
        return std::nullopt;
    }
    return entry;
}

}  // namespace

int defaultIntervalMs() {
    return readWholeNumber(kDefaultWaitTime).value_or(0);
}

void addGlobalOptions(CLI::App& app, GlobalOptions& options) {
    // A flag, so that "--sim format get" does not take "format" as the field file: the file can
    // only be given as --sim=FIELD.json.
    app.formatter(std::make_shared<HelpFormatter>());
    auto field = std::make_shared<std::string>();
    CLI::Option* sim = app.add_flag(std::string(kSimOption) + "{}", *field,
                                    "Use the simulated reader; with =FIELD.json, load that field "
                                    "description first")
                           ->take_last();
    app.parse_complete_callback([&options, sim, field] {
        options.simulator = sim->count() > 0;
        // The field may be left from an earlier parse when --sim is not given.
        if (options.simulator && !field->empty()) {
            options.simField = *field;
        }
    });
    app.add_option("--library", options.library, "Reader library file to load")->type_name("PATH");
    app.add_option_function<std::string>(
           "--address",
           [&options](const std::string& text) {
               const std::optional<std::string> entry = selectorAddress(text);
               if (!entry) {
                   throw CLI::ValidationError("--address",
                                              text + " is not a reader address (00 to 20)");
               }
               options.address = entry;
           },
           "Reader address put into every frame, 00 to 20 (default 00)")
        ->type_name("HH");
    app.add_flag("--trace", options.trace, "Show every frame sent and received");
    CLI::Option* quiet = app.add_flag(
        "--quiet", options.quiet,
        "Print nothing but errors (on standard error); the exit status still tells the outcome");
    app.add_flag("--json", options.json,
                 "Print one JSON object a line for each pass of a command (batch lines each): "
                 "command, frames sent and replies, exit status, log lines, and the reply's "
                 "fields by name where the command's report shows any")
        ->excludes(quiet);
    addCountOption(app, "--repeat", options.repeat, 1,
                   "Run the command N times (default 1); the passes, failures and rate then end on "
                   "standard error")
        ->type_name("N");
    addCountOption(app, "--interval", options.intervalMs, 0,
                   "Pause in milliseconds between two runs (default " +
                       std::to_string(defaultIntervalMs()) + ")")
        ->type_name("MS");
}

}  // namespace rfid::cli
