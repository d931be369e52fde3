#include <signal.h>

#include <CLI/CLI.hpp>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "cli/exit_status.h"
#include "cli/listen_command.h"
#include "serial/serial_line.h"

namespace rfid::cli {
namespace {

// What the signal handler reaches: whether a stop was asked for, and the line listened to.
std::atomic<bool> stopAsked{false};
std::atomic<serial::SerialLine*> listening{nullptr};

extern "C" void stopListening(int) {
    stopAsked.store(true);
    if (serial::SerialLine* line = listening.load()) {
        line->stop();
    }
}

// SIGINT, SIGTERM and SIGHUP (the terminal closed) end the listening for as long as this
// lives, as a normal end: the port's lock file goes with it. It is set up before the port is
// opened: a signal that comes while the port is being opened still ends the listening, once
// what had arrived is read. Under nohup, SIGHUP stays ignored.
class StopOnSignals {
public:
    StopOnSignals() {
        stopAsked.store(false);
        struct sigaction action {};
        action.sa_handler = stopListening;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
            ::sigaction(kSignals[i], nullptr, &oldActions_[i]);
            if (kSignals[i] != SIGHUP || oldActions_[i].sa_handler != SIG_IGN) {
                ::sigaction(kSignals[i], &action, nullptr);
            }
        }
    }
    ~StopOnSignals() {
        listening.store(nullptr);
        for (std::size_t i = 0; i < kSignals.size(); ++i) {
            ::sigaction(kSignals[i], &oldActions_[i], nullptr);
        }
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
    static constexpr std::array kSignals = {SIGINT, SIGTERM, SIGHUP};
    std::array<struct sigaction, kSignals.size()> oldActions_{};
};

}  // namespace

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
    // What cannot be printed is lost to the operator: the listening ends there, as any other
    // command ends when its output cannot be written.
    int outputError = 0;
    const auto printed = [&outputError, &line](bool written) {
        if (!written && outputError == 0) {
            outputError = errno != 0 ? errno : EIO;
            line->stop();
        }
    };
    const std::optional<std::string> lost = line->run([&](SerialBlock block) {
        if (outputError == 0) {
            errno = 0;
            printed(printer.print(block));
        }
    });
    if (outputError == 0) {
        errno = 0;
        printed(printer.finish());
    }
    if (outputError != 0) {
        err << "rfidctl listen: cannot write to standard output: " << std::strerror(outputError)
            << '\n';
        return kExitOutput;
    }
    if (lost) {
        err << "rfidctl listen: " << port << " was lost: " << *lost << '\n';
        return kExitNoReply;
    }
    return kExitSuccess;
}

}  // namespace rfid::cli
