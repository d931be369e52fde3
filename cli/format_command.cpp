#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "cli/commands.h"
#include "cli/operation_pass.h"
#include "settings/output_format.h"

namespace rfid::cli {
namespace {

bool sameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

// Accepts a format code in either case and puts it in the form the window sends ("0d").
std::string toWindowCode(std::string& text) {
    for (const FormatCode& entry : formatCodes()) {
        if (sameLetters(text, entry.code)) {
            text = entry.code;
            return {};
        }
    }
    std::string known;
    for (const FormatCode& entry : formatCodes()) {
        known += (known.empty() ? "" : " ") + std::string(entry.code);
    }
    return text + " is not a format code (one of " + known + ")";
}

}  // namespace

void addFormatCommand(CLI::App& app, Pass& chosen) {
    CLI::App* format = app.add_subcommand("format", "The reader's keyboard output format");
    format->require_subcommand(1);

    format->add_subcommand("get", "Read the output format")->callback([&chosen] {
        chosen = operationPass(readOutputFormat());
    });

    auto written = std::make_shared<OutputFormat>();
    CLI::App* set = format->add_subcommand("set", "Write the output format");
    set->add_option("CODE", written->code,
                    "Format code (default " + written->code + "), letters in either case")
        ->type_name("")
        ->transform(CLI::Validator(toWindowCode, "", "format code"));
    set->add_flag("--semicolon", written->semicolon, "Type \";\" before the number");
    set->add_flag("--question", written->question, "Type \"？\" after the number");
    set->add_flag("--comma", written->comma, "Type a comma in the middle");
    set->add_flag("--cr", written->carriageReturn, "Type a carriage return at the end");
    std::string codes = "Format codes:\n";
    for (const FormatCode& entry : formatCodes()) {
        codes += "  " + std::string(entry.code) + "  " + std::string(entry.caption) + "\n";
    }
    set->footer(codes);
    set->callback([&chosen, written] { chosen = operationPass(writeOutputFormat(*written)); });
}

}  // namespace rfid::cli
