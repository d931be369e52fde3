#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>

#include "cards/ultralight/dump.h"
#include "cli/dump_file.h"
#include "cli/exit_status.h"
#include "cli/procedure_pass.h"
#include "cli/ultralight/ultralight_command.h"

namespace rfid::cli {

void addUltralightDumpCommand(CLI::App& ultralight, Pass& chosen) {
    struct Input {
        ultralight::DumpRequest request;
        std::optional<std::string> output;
    };
    auto input = std::make_shared<Input>();
    CLI::App* command = ultralight.add_subcommand(
        "dump",
        "Read every page of the card, four at a time; print each page with its meaning, which "
        "pages the lock bytes make read-only and which lock bits are frozen, the OTP bits, and "
        "the NDEF message when page 3 holds an NFC capability container. Page numbers are in "
        "hex. Exit status 0 when every page was read, 3 when some were not, 64 when FILE "
        "cannot be written (checked before the card is read), 74 when it could not be put in "
        "place after.");
    command
        ->add_option("-o,--output", input->output,
                     "Write the card to FILE, in the format its extension names: .json (the "
                     "default for any other name: every byte known or not), .bin (raw pages of "
                     "4 bytes); the file is replaced whole or not at all")
        ->type_name("FILE");
    command->add_flag("--all", input->request.all,
                      "Wake halted cards too (\"All\"; default \"Idle\")");
    command->callback([&chosen, input] {
        chosen = [request = input->request,
                  output = input->output](Session& session) -> PassStatus {
            std::optional<DumpFile> file = output ? DumpFile::open(*output) : std::nullopt;
            if (output && !file) {
                return kExitUsage;
            }
            ultralight::DumpResult result = ultralight::dumpCard(session, request);
            const PassStatus dumped = procedureStatus(result.outcome);
            if (!file) {
                return dumped;
            }
            if (result.outcome != cards::ProcedureOutcome::Complete) {
                session.addLine(*output + " not written: the dump is not complete");
                return dumped;
            }
            return file->write(session, std::move(result.image), dumped);
        };
    });
}

}  // namespace rfid::cli
