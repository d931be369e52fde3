#include "cli/dump_file.h"

#include <chrono>
#include <iostream>
#include <span>

#include "cards/common/image_file.h"
#include "cli/exit_status.h"
#include "cli/utc_stamp.h"

namespace rfid::cli {

std::optional<DumpFile> DumpFile::open(const std::string& path) {
    std::string error;
    std::optional<AtomicFile> file = AtomicFile::open(path, kDumpFileRoom, error);
    if (!file) {
        std::cerr << "rfidctl: " << error << '\n';
        return std::nullopt;
    }
    return DumpFile(std::move(*file));
}

PassStatus DumpFile::write(Session& session, cards::CardImage image, PassStatus dumped,
                           std::string_view note) {
    image.dumpedAt = utcStamp(std::chrono::system_clock::now());
    image.reader = session.library().name();
    const std::string content = cards::writeImage(cards::imageFormatOf(path()), image);
    if (const std::string error = file_.commit(
            std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()));
        !error.empty()) {
        std::cerr << "rfidctl: " << error << '\n';
        return {kExitOutput, dumped.procedure};
    }
    session.addLine("wrote " + path() + ": " + std::to_string(content.size()) + " bytes" +
                    std::string(note));
    return dumped;
}

}  // namespace rfid::cli
