#pragma once
// The file a dump writes. Its target is checked before the dump's first exchange, so that a
// name that cannot be written costs no time at the card; once the dump is done the image goes
// through a temporary file and a rename (atomic_file.h), replacing the target whole or not at
// all.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cards/common/card_image.h"
#include "cli/atomic_file.h"
#include "cli/request.h"

namespace rfid::cli {

// The room set aside for a dump file: the JSON image of the largest card of any family, with
// room to spare.
inline constexpr std::uintmax_t kDumpFileRoom = 64 * 1024;

class DumpFile {
public:
    // Checks the target and prepares writing it; prints "rfidctl: cannot write PATH: reason" on
    // standard error and gives nothing when it cannot be written.
    static std::optional<DumpFile> open(const std::string& path);

    const std::string& path() const { return file_.path(); }
    // Whether writing would replace a file that exists now.
    bool replacesFile() const { return file_.replacesFile(); }
    // Whether the target is no regular file (a device, a FIFO, standard output): each write
    // goes after the one before, into the one stream.
    bool writesStraight() const { return file_.writesStraight(); }

    // Stamps the image with the time and the reader, writes it in the format the target's
    // extension names and says "wrote PATH: N bytes" and `note` in the session's log. When it
    // cannot be put in place, prints the reason on standard error and returns the output
    // failure (74) with the dump's outcome; else returns `dumped`, the dump's own status.
    PassStatus write(Session& session, cards::CardImage image, PassStatus dumped,
                     std::string_view note = {});

private:
    explicit DumpFile(AtomicFile file) : file_(std::move(file)) {}

    AtomicFile file_;
};

}  // namespace rfid::cli
