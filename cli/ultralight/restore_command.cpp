#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <string>

#include "cards/ultralight/image_shapes.h"
#include "cards/ultralight/restore.h"
#include "cli/exit_status.h"
#include "cli/image_file_reading.h"
#include "cli/procedure_pass.h"
#include "cli/ultralight/ultralight_command.h"

namespace rfid::cli {

void addUltralightRestoreCommand(CLI::App& ultralight, Pass& chosen) {
    struct Input {
        ultralight::RestoreRequest request;
        std::string path;
    };
    auto input = std::make_shared<Input>();
    CLI::App* command = ultralight.add_subcommand(
        "restore",
        "Write a dump back to the card: every data page from page 4 on that the dump knows; "
        "pages it does not know keep what the card holds. On an NTAG213/215/216 the password "
        "and its acknowledge (PWD, PACK) are never written, since a dump cannot know them. Exit "
        "status 0 when every page was written, 3 "
        "when the card refused some, 64 when the file is no Ultralight dump.");
    command
        ->add_option("FILE", input->path,
                     "The dump, as ultralight dump -o writes it: .json (and any other "
                     "extension) or .bin")
        ->required();
    command->add_flag("--lock", input->request.lock,
                      "Also write the OTP page (3) and the lock bytes (page 2) after the data "
                      "pages, and on an NTAG213/215/216 its dynamic lock bytes and configuration "
                      "pages (AUTH0, ACCESS). None can be undone: lock and OTP bits can only be "
                      "set, and no command of the reader can give the password that AUTH0 asks");
    command->add_flag("--all", input->request.all,
                      "Wake halted cards too (\"All\"; default \"Idle\")");
    // The file is read when the pass runs, so that a batch may restore a dump it made itself.
    command->callback([&chosen, input] {
        chosen = [input = *input](Session& session) -> PassStatus {
            const std::optional<cards::CardImage> image =
                readImageFile(input.path, ultralight::imageShapes());
            if (!image) {
                return kExitUsage;
            }
            if (input.request.lock) {
                std::cerr << "rfidctl: warning: --lock writes the OTP page, the lock bytes and "
                             "an NTAG's configuration from the dump; bits they set can never "
                             "be cleared, and pages they lock can never be written again\n";
            }
            return procedureStatus(ultralight::restoreCard(session, *image, input.request).outcome);
        };
    });
}

}  // namespace rfid::cli
