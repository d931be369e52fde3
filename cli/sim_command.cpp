#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/exit_status.h"
#include "link/reader_library.h"
#include "link/simulator_control.h"

namespace rfid::cli {
namespace {

// Takes the card out of the simulator's field or puts it back. Its exit status is its own: no
// frame goes to the reader.
Pass moveCard(std::string identifier, bool present) {
    return [identifier = std::move(identifier), present](Session& session) -> PassStatus {
        const auto* library = dynamic_cast<const DynamicReaderLibrary*>(&session.library());
        const SimulatorControl simulator([library](const char* name) {
            return library != nullptr ? library->lookup(name) : nullptr;
        });
        if (const std::string error = simulator.setCardPresent(identifier, present);
            !error.empty()) {
            std::cerr << "rfidctl: sim " << (present ? "add " : "remove ") << identifier << ": "
                      << error << '\n';
            return kExitUsage;
        }
        std::cerr << "rfidctl: card " << identifier
                  << (present ? " put back into the field" : " taken out of the field") << '\n';
        return 0;
    };
}

void addMove(CLI::App& sim, Pass& chosen, const char* name, const char* description, bool present) {
    auto words = std::make_shared<std::vector<std::string>>();
    CLI::App* move = sim.add_subcommand(name, description);
    move->add_option("UID", *words,
                     "The card's identifier in hex, such as 3E5A91C7 or 3E 5A 91 C7: its UID (an "
                     "ISO15693 tag's E0 first, as inventory prints it), a Type B card's PUPI, an "
                     "identity card's number")
        ->required();
    move->callback([&chosen, words, present] {
        std::string identifier;
        for (const std::string& word : *words) {
            identifier += (identifier.empty() ? "" : " ") + word;
        }
        chosen = moveCard(identifier, present);
    });
}

}  // namespace

// Only the simulated reader has cards to move, and each run of rfidctl starts a fresh one: the
// moves are for a batch run with --sim, whose lines share one simulator.
void addSimCommand(CLI::App& app, Pass& chosen) {
    CLI::App* sim = app.add_subcommand(
        "sim",
        "The simulated reader's cards (in a batch run with --sim): take one out of the "
        "field or put it back");
    sim->require_subcommand(1);
    addMove(*sim, chosen, "remove", "Take the card with this UID out of the field", false);
    addMove(*sim, chosen, "add",
            "Put the card with this UID back into the field: it comes back as it powers up "
            "(idle, or ready), its memory as it was",
            true);
}

}  // namespace rfid::cli
