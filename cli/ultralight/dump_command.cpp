#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "cards/common/image_file.h"
#include "cards/ultralight/dump.h"
#include "cli/atomic_file.h"
#include "cli/exit_status.h"
#include "cli/procedure_pass.h"
#include "cli/ultralight/ultralight_command.h"
#include "cli/utc_stamp.h"

namespace rfid::cli {
namespace {

// The room the dump file needs, checked before the card is read: the JSON image of the largest
// card of the kind, with room to spare.
constexpr std::uintmax_t kDumpFileRoom = 64 * 1024;

}  // namespace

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
            std::string error;
            std::optional<AtomicFile> file =
                output ? AtomicFile::open(*output, kDumpFileRoom, error) : std::nullopt;
            if (output && !file) {
                std::cerr << "rfidctl: " << error << '\n';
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
            result.image.dumpedAt = utcStamp(std::chrono::system_clock::now());
            result.image.reader = session.library().name();
            const std::string content =
                cards::writeImage(cards::imageFormatOf(*output), result.image);
            if (error = file->commit(std::span(
                    reinterpret_cast<const std::uint8_t*>(content.data()), content.size()));
                !error.empty()) {
                std::cerr << "rfidctl: " << error << '\n';
                return {kExitOutput, dumped.procedure};
            }
            session.addLine("wrote " + *output + ": " + std::to_string(content.size()) + " bytes");
            return dumped;
        };
    });
}

}  // namespace rfid::cli
