#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <string>

#include "cards/common/ranges.h"
#include "cards/mifare/image_shapes.h"
#include "cards/mifare/restore.h"
#include "cli/exit_status.h"
#include "cli/image_file_reading.h"
#include "cli/mifare/mifare_command.h"
#include "cli/mifare/options.h"
#include "cli/procedure_pass.h"
#include "cli/progress_line.h"

namespace rfid::cli {

void addMifareRestoreCommand(CLI::App& mifare, Pass& chosen) {
    struct Input {
        mifare::RestoreRequest request;
        std::string path;
        bool force = false;
    };
    auto input = std::make_shared<Input>();
    CLI::App* command = mifare.add_subcommand(
        "restore",
        "Write a dump back to the card, every block it knows but block 0, each sector with the "
        "first key that lets the write through; blocks the dump does not know are skipped and "
        "keep what the card holds. A card of another UID or size is named on stderr first. "
        "Exit status 0 when every block the dump knows was written, 3 when some were not, 64 "
        "when the file is no dump.");
    command
        ->add_option("FILE", input->path,
                     "The dump, as mifare dump -o writes it, its format by the extension: "
                     ".json (and any other), .bin/.mfd/.dump, .eml, .txt/.mct")
        ->required();
    addKeyListOption(*command, input->request.keys);
    command->add_flag("--trailers", input->request.trailers,
                      "Write the sector trailers too (keys and access bytes), each after its "
                      "sector's data blocks; a trailer whose keys or access bytes the dump does "
                      "not know is skipped");
    command->add_flag("--force", input->force,
                      "With --trailers: write trailers whose access bytes would lock their "
                      "sectors");
    command->add_flag("--all", input->request.all,
                      "Wake halted cards too (\"All\"; default \"Idle\")");
    // The file is read when the pass runs, so that a batch may restore a dump it made itself.
    command->callback([&chosen, input] {
        chosen = [input = *input](Session& session) -> PassStatus {
            const std::optional<cards::CardImage> image =
                readImageFile(input.path, mifare::imageShapes());
            if (!image) {
                return kExitUsage;
            }
            if (input.request.trailers && !input.force) {
                const std::vector<int> locked =
                    mifare::trailersLockedByRestore(*image, input.request.all);
                if (!locked.empty()) {
                    reportLockingWrite(locked);
                    return kExitUsage;
                }
            }
            mifare::RestoreRequest request = input.request;
            ProgressLine progressLine;
            request.warn = [&progressLine](const std::string& text) {
                progressLine.clear();
                std::cerr << "rfidctl: " << text << '\n';
            };
            // Cleared when a sector is done, before its line is printed. Traced frames, printed
            // as they go, show the progress themselves.
            if (progressLine.shown() && session.readingState != ReadingState::UsbDebug) {
                request.progress = [&progressLine](const mifare::RestoreProgress& progress) {
                    if (progress.done) {
                        progressLine.clear();
                    } else {
                        progressLine.show("rfidctl: writing sector " +
                                          cards::numberText(progress.sector) + " of 00-" +
                                          cards::numberText(progress.sectors - 1));
                    }
                };
            }
            return procedureStatus(mifare::restoreCard(session, *image, request).outcome);
        };
    });
}

}  // namespace rfid::cli
