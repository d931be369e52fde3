#pragma once
// The options that stand before (or among) any command: which reader library, which reader
// address, tracing, and the continuous form.

#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace rfid::cli {

// The window's wait-time field at start: the pause between two passes.
int defaultIntervalMs();

struct GlobalOptions {
    bool simulator = false;                // --sim
    std::optional<std::string> simField;   // --sim=FIELD.json
    std::optional<std::string> library;    // --library PATH
    std::optional<std::string> address;    // --address HH, as the address selector lists it
    bool trace = false;                    // --trace: the USB data debugging state
    int repeat = 1;                        // --repeat N
    int intervalMs = defaultIntervalMs();  // --interval MS
    bool quiet = false;                    // --quiet: errors only
    bool json = false;                     // --json: a JSON object a pass in place of the lines
};

// Adds the options to `app`, storing into `options` (which must outlive the parse).
void addGlobalOptions(CLI::App& app, GlobalOptions& options);

}  // namespace rfid::cli
