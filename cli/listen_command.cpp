#include "cli/listen_command.h"

#include <signal.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <nlohmann/json.hpp>

#include "cli/exit_status.h"
#include "link/hex_text.h"
#include "link/serial_receive.h"
#include "serial/serial_line.h"
#include "settings/system_commands.h"

namespace rfid::cli {
namespace {

constexpr int kDefaultBaudRate = 9600;

// What the signal handler reaches: whether a stop was asked for, and the line listened to.
std::atomic<bool> stopAsked{false};
std::atomic<serial::SerialLine*> listening{nullptr};

extern "C" void stopListening(int) {
    stopAsked.store(true);
    if (serial::SerialLine* line = listening.load()) {
        line->stop();
    }
}

// SIGINT and SIGTERM end the listening for as long as this lives. It is set up before the port
// is opened: a signal that comes while the port is being opened still ends the listening, once
// what had arrived is read.
class StopOnSignals {
public:
    StopOnSignals() {
        stopAsked.store(false);
        struct sigaction action {};
        action.sa_handler = stopListening;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGINT, &action, &oldInterrupt_);
        ::sigaction(SIGTERM, &action, &oldTerminate_);
    }
    ~StopOnSignals() {
        listening.store(nullptr);
        ::sigaction(SIGINT, &oldInterrupt_, nullptr);
        ::sigaction(SIGTERM, &oldTerminate_, nullptr);
    }

    void watch(serial::SerialLine& line) {
        listening.store(&line);
        if (stopAsked.load()) {
            line.stop();
        }
    }
    StopOnSignals(const StopOnSignals&) = delete;
    StopOnSignals& operator=(const StopOnSignals&) = delete;

private:
    struct sigaction oldInterrupt_ {};
    struct sigaction oldTerminate_ {};
};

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

int runListenCommand(const CLI::App& listen, const GlobalOptions& options, std::ostream& out,
                     std::ostream& err) {
    if (options.simulator || options.library || options.address || options.repeat != 1 ||
        options.intervalMs != defaultIntervalMs()) {
        err << "rfidctl listen: --sim, --library, --address, --repeat and --interval concern "
               "commands to a reader; listen only reads a serial port\n";
        return kExitUsage;
    }
    const std::string port = listen.get_option("PORT")->as<std::string>();
    const int baudRate = listen.get_option("--baud")->as<int>();
    const bool json = listen.get_option("--json")->count() > 0;

    StopOnSignals stopOnSignals;
    std::string error;
    const std::unique_ptr<serial::SerialLine> line =
        serial::SerialLine::open(serial::devicePath(port), baudRate, &error);
    if (!line) {
        err << "rfidctl listen: cannot open " << port << ": " << error << '\n';
        return kExitNoReply;
    }
    stopOnSignals.watch(*line);
    CardPrinter printer(out, options.trace, json);
    const std::optional<std::string> lost =
        line->run([&printer](SerialBlock block) { printer.print(block); });
    if (lost) {
        err << "rfidctl listen: " << port << " was lost: " << *lost << '\n';
        return kExitNoReply;
    }
    return kExitSuccess;
}

}  // namespace rfid::cli
