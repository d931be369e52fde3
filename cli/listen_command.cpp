#include "cli/listen_command.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "link/hex_text.h"
#include "link/serial_receive.h"
#include "settings/system_commands.h"

namespace rfid::cli {
namespace {

constexpr int kDefaultBaudRate = 9600;

std::string spacedTrace(const std::vector<std::uint8_t>& bytes) {
    std::string ignored;
    return appendSerialBytes(ignored, bytes.data(), bytes.size());
}

}  // namespace

CardPrinter::CardPrinter(std::ostream& out, bool trace, bool json)
    : out_(out), trace_(trace), json_(json) {}

bool CardPrinter::print(const SerialBlock& block) {
    if (trace_) {
        if (json_) {
            out_ << nlohmann::ordered_json{{"block", bytesToHex(block)}}.dump() << '\n';
        } else {
            std::string ignored;
            out_ << appendSerialBytes(ignored, block.data(), block.size()) << '\n';
        }
    }
    for (const SerialMessage& message : reader_.read(block.data(), block.size())) {
        show(message);
    }
    out_.flush();
    return out_.good();
}

bool CardPrinter::finish() {
    for (const SerialMessage& message : reader_.finish()) {
        show(message);
    }
    out_.flush();
    return out_.good();
}

void CardPrinter::show(const SerialMessage& message) {
    const std::string hex = bytesToHex(message.bytes);
    switch (message.kind) {
        case SerialMessage::Kind::Card:
            if (json_) {
                out_ << nlohmann::ordered_json{{"type", message.card->codeText},
                                               {"kind", message.card->firstLine},
                                               {"id", hex.substr(4)},
                                               {"complete", true}}
                            .dump()
                     << '\n';
            } else {
                out_ << message.card->firstLine << ' ' << message.card->secondLine << hex.substr(4)
                     << '\n';
            }
            return;
        case SerialMessage::Kind::Cut:
            if (json_) {
                out_ << nlohmann::ordered_json{{"cut", hex}}.dump() << '\n';
            } else {
                out_ << "cut message, no card:" << spacedTrace(message.bytes) << '\n';
            }
            return;
        case SerialMessage::Kind::Data:
            if (trace_) {
                return;  // the block was shown as it came
            }
            if (json_) {
                out_ << nlohmann::ordered_json{{"data", hex}}.dump() << '\n';
            } else {
                out_ << "data, no card:" << spacedTrace(message.bytes) << '\n';
            }
            return;
    }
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
