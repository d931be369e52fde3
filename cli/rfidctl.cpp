#include "cli/rfidctl.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <thread>

#include "cli/devices_command.h"
#include "cli/exit_status.h"
#include "cli/listen_command.h"
#include "cli/parser.h"
#include "cli/pass_output.h"
#include "cli/pass_watch.h"
#include "cli/runner.h"
#include "link/environment_variable.h"
#include "link/library_choice.h"
#include "link/reader_library.h"
#include "link/simulator_control.h"

namespace rfid::cli {
namespace {

// Why writing to standard output failed first; 0 while it has not.
int outputError = 0;

// Flushes standard output and keeps why it failed, the first time it does. errno is cleared
// before the writes whose failure it is to explain.
void flushOutput() {
    if (!std::cout.flush() && outputError == 0) {
        outputError = errno != 0 ? errno : EIO;
    }
}

int runCommandLine(int argc, const char* const* argv) {
    Parser parser;
    Request request;
    try {
        request = parser.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        errno = 0;
        const int status = parser.exit(error, std::cout, std::cerr);
        flushOutput();
        return status;
    }
    if (request.commandName == "devices") {
        errno = 0;
        const int status = runDevicesCommand(std::cout, std::cerr);
        flushOutput();
        return status;
    }
    if (request.commandName == "listen") {
        return runListenCommand(*parser.app().get_subcommand("listen"), request.options, std::cout,
                                std::cerr);
    }
    const GlobalOptions& options = request.options;
    const std::optional<std::string> environment = environmentVariable(kLibraryEnvironmentVariable);
    DynamicReaderLibrary library(chooseReaderLibrary(options.library, options.simulator,
                                                     environment ? environment->c_str() : nullptr,
                                                     programDirectory()));
    if (options.simField) {
        const SimulatorControl simulator(
            [&library](const char* name) { return library.lookup(name); });
        if (const std::string error = simulator.loadFieldFile(*options.simField); !error.empty()) {
            std::cerr << "rfidctl: " << error << '\n';
            return kExitUsage;
        }
    }
    SystemClock clock;
    PassOutput output(options.json    ? PassOutput::Mode::Json
                      : options.quiet ? PassOutput::Mode::Quiet
                                      : PassOutput::Mode::Lines,
                      std::cout, std::cerr);
    // Nothing else runs beside the command, so no event can end a wait early: a wait that may
    // block sleeps the time it has left. Log lines show as the log view shows them: a line
    // ending in CR LF leaves an empty line after it.
    Session session(
        library, clock,
        [](std::chrono::milliseconds mayBlockFor) { std::this_thread::sleep_for(mayBlockFor); },
        [&output](const std::string& line) {
            errno = 0;
            output.line(line);
            flushOutput();
        });
    session.reportExchangesTo([&output](std::string_view sent, std::string_view received) {
        output.exchange(sent, received);
    });
    session.reportFieldsTo(
        [&output](const std::vector<ReplyField>& fields) { output.fields(fields); });
    watchPasses({[&output](const std::string& command) { output.started(command); },
                 [&output](int status) {
                     errno = 0;
                     output.ended(status);
                     flushOutput();
                 },
                 [&output](const std::vector<ReplyField>& fields) { output.fields(fields); }});
    // Nothing reaches a reader through a library that cannot be loaded: that is said once, on
    // standard error, and nothing more is tried or reported as the reader's.
    session.reportLibraryProblemsTo([&session](const std::string& problem) {
        std::cerr << "rfidctl: " << problem << '\n';
        session.requestStop();
    });
    if (!options.quiet) {
        session.reportLoopStatisticsTo([](const LoopStatistics& statistics) {
            std::cerr << "rfidctl: " << loopStatisticsText(statistics) << '\n';
        });
    }
    try {
        return runRequest(session, request);
    } catch (const CLI::ParseError& error) {
        // A batch line is parsed again to run; were it refused then, the lines before it ran.
        std::cerr << "rfidctl: " << error.what() << '\n';
        return kExitUsage;
    }
}

}  // namespace

int rfidctl(int argc, const char* const* argv) {
    const int status = runCommandLine(argc, argv);
    // Lines that did not reach standard output (a full disk, a closed descriptor) are no
    // success, whatever the reader answered.
    if (outputError != 0) {
        std::cerr << "rfidctl: cannot write to standard output: " << std::strerror(outputError)
                  << '\n';
        return kExitOutput;
    }
    return status;
}

}  // namespace rfid::cli
