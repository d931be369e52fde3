#include "cli/rfidctl.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "cli/devices_command.h"
#include "cli/exit_status.h"
#include "cli/parser.h"
#include "cli/runner.h"
#include "link/library_choice.h"
#include "link/log_line.h"
#include "link/reader_library.h"
#include "link/simulator_control.h"

namespace rfid::cli {
namespace {

// Shows a log line as the log view does: a line ending in CR LF leaves an empty line after it.
void printLogLine(const std::string& line) {
    for (const std::string_view shown : displayLines(line)) {
        std::cout << shown << '\n';
    }
    std::cout.flush();
}

}  // namespace

int rfidctl(int argc, const char* const* argv) {
    Parser parser;
    Request request;
    try {
        request = parser.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return parser.exit(error, std::cout, std::cerr);
    }
    if (request.commandName == "devices") {
        return runDevicesCommand(std::cout, std::cerr);
    }
    const GlobalOptions& options = request.options;
    DynamicReaderLibrary library(chooseReaderLibrary(options.library, options.simulator,
                                                     std::getenv(kLibraryEnvironmentVariable),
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
    // Nothing else runs beside the command: a wait only has to let time pass without spinning.
    Session session(
        library, clock, [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); },
        printLogLine);
    try {
        runRequest(session, request);
    } catch (const CLI::ParseError& error) {
        // A batch line is parsed again to run; were it refused then, the lines before it ran.
        std::cerr << "rfidctl: " << error.what() << '\n';
        return kExitUsage;
    }
    return exitStatus(classifyReply(session.ReceivedHex));
}

}  // namespace rfid::cli
