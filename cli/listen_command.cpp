#include "cli/listen_command.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "link/hex_text.h"
#include "link/serial_receive.h"
#include "settings/system_commands.h"

namespace rfid::cli {
namespace {

constexpr int kDefaultBaudRate = 9600;

}  // namespace

CardPrinter::CardPrinter(std::ostream& out, bool trace, bool json)
    : out_(out), trace_(trace), json_(json) {}

void CardPrinter::print(const SerialBlock& block) {
    const std::string trace = appendSerialBytes(received_, block.data(), block.size());
    if (trace_) {
        if (json_) {
            out_ << nlohmann::ordered_json{{"block", bytesToHex(block)}}.dump() << '\n';
        } else {
            out_ << trace << '\n';
        }
    }
    if (const std::optional<CardDetection> card = detectCard(received_)) {
        if (json_) {
            out_ << nlohmann::ordered_json{{"type", card->code},
                                           {"kind", card->firstLine},
                                           {"id", card->identifier},
                                           {"complete", card->complete}}
                        .dump()
                 << '\n';
        } else {
            out_ << card->firstLine << ' ' << card->secondLine << card->identifier << '\n';
        }
        received_.clear();
    } else {
        dropUnmatchedMessage(received_);
    }
    out_.flush();
}

void addListenCommand(CLI::App& app, Pass&) {
    CLI::App* listen = app.add_subcommand(
        "listen",
        "Listen to a reader on a serial port and print each card it reports, one line each "
        "(with --trace, each block received too), until Ctrl+C or SIGTERM (exit status 0) or "
        "until the port is lost (2, as when it cannot be opened). The port is only read, never "
        "written.");
    listen->add_option("PORT", "The serial port: a device path such as /dev/ttyUSB0, or its name")
        ->required();
    const std::string rates = CLI::detail::join(kBaudRateTexts, " ");
    const std::string baudHelp = "One of " + rates;
    listen->add_option("--baud", baudHelp)
        ->default_val(kDefaultBaudRate)
        ->type_name("RATE")
        ->check([rates](const std::string& text) {
            for (const std::string_view rate : kBaudRateTexts) {
                if (text == rate) {
                    return std::string();
                }
            }
            return text + " is not a rate of the reader: one of " + rates;
        });
    const std::string jsonHelp =
        "One JSON object a line: {\"type\", \"kind\", \"id\", \"complete\"} for a card, "
        "{\"block\"} for a block with --trace";
    listen->add_flag("--json", jsonHelp);
}

}  // namespace rfid::cli
