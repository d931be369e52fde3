#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <span>
#include <string>

#include "cards/mifare/card_image.h"
#include "cards/mifare/restore.h"
#include "cli/exit_status.h"
#include "cli/mifare/mifare_command.h"
#include "cli/mifare/options.h"
#include "cli/procedure_pass.h"
#include "cli/small_file.h"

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
        "Write a binary dump (1024 or 4096 bytes) back to the card, every block but block 0, "
        "each sector with the first key that lets the write through. Exit status 0 when every "
        "block was written, 3 when some were not, 64 when the file is no dump.");
    command->add_option("FILE", input->path, "The dump, as mifare dump -o writes it")->required();
    addKeyListOption(*command, input->request.keys);
    command->add_flag("--trailers", input->request.trailers,
                      "Write the sector trailers too (keys and access bytes), each after its "
                      "sector's data blocks");
    command->add_flag("--force", input->force,
                      "With --trailers: write trailers whose access bytes would lock their "
                      "sectors");
    command->add_flag("--all", input->request.all,
                      "Wake halted cards too (\"All\"; default \"Idle\")");
    // The file is read when the pass runs, so that a batch may restore a dump it made itself.
    command->callback([&chosen, input] {
        chosen = [input = *input](Session& session) -> PassStatus {
            const std::size_t largest = mifare::imageBytes(mifare::CardSize::S70);
            const SmallFile file = readSmallFile(input.path, largest);
            if (!file.content) {
                std::cerr << "rfidctl: " << file.error << '\n';
                return kExitUsage;
            }
            const mifare::ImageReading reading = mifare::readCardImage(std::span(
                reinterpret_cast<const std::uint8_t*>(file.content->data()), file.content->size()));
            if (!reading.image) {
                // The reader stops one byte past the largest dump: a bigger file's size is unknown.
                const std::string error =
                    file.content->size() > largest
                        ? "holds more than " + std::to_string(largest) +
                              " bytes; a dump is exactly 1024 (S50, 1 KB) or 4096 (S70, 4 KB)"
                        : reading.error;
                std::cerr << "rfidctl: " << input.path << " " << error << "; nothing was written\n";
                return kExitUsage;
            }
            if (input.request.trailers && !input.force) {
                const std::vector<int> locked =
                    mifare::trailersLockedByRestore(*reading.image, input.request.all);
                if (!locked.empty()) {
                    reportLockingWrite(locked);
                    return kExitUsage;
                }
            }
            return procedureStatus(
                mifare::restoreCard(session, *reading.image, input.request).outcome);
        };
    });
}

}  // namespace rfid::cli
