#pragma once
// The whole-tag dump of ISO15693 tags. An inventory finds the tags (or the operator names one);
// each is then addressed by its UID, so that several tags in the field never collide. Per tag:
// the system information (UID, manufacturer, memory size, AFI, DSFID), then every block with
// its security byte, as many blocks a read as one reply frame holds, and the NDEF message when
// block 0 holds an NFC Type 5 capability container.
//
// No command reads the lock state of AFI or DSFID. A dump sends no write and leaves both
// unknown, unless DumpRequest::probeLocks asks it to write each back with the value the tag just
// gave: a locked one is refused (94) and keeps its value, an open one is written with what it
// held.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "cards/common/card_image.h"
#include "cards/common/procedure_outcome.h"
#include "link/session.h"

namespace rfid::iso15693 {

using Uid = std::vector<std::uint8_t>;  // 8 bytes, printed order: E0 first

// A typed UID in either order (the inventory lines print it E0 first, the inventory record and
// the system information as the air carries it, E0 last), separators allowed; nothing unless it
// is 8 bytes. A UID with E0 at neither end is taken in printed order.
std::optional<Uid> typedUid(std::string_view text);

// The UID as file names and scripts use it: "E00401502A6C31D4".
std::string compactUid(const Uid& uid);

struct TagsFound {
    std::vector<Uid> uids;  // in the inventory's order
    // Complete when the inventory answered, with tags or without; else how it failed.
    cards::ProcedureOutcome outcome = cards::ProcedureOutcome::Complete;
    int exchanges = 0;
};

// One inventory. Prints a line when it finds no tag or fails.
TagsFound findTags(Session& session);

struct DumpRequest {
    Uid uid;
    bool probeLocks = false;  // write AFI and DSFID back to learn their lock states
    // Called once, before the tag's first line is printed: a progress line is cleared there.
    std::function<void()> beforeLines;
    // Called after each read with the blocks read so far and the tag's blocks.
    std::function<void(int blocksRead, int blocks)> progress;
    // Asked before each exchange: true stops the dump there ("cancelled"), with what it has read.
    std::function<bool()> cancelled;
};

struct TagDump {
    // Every block read; blocks not read are unknown. Shaped by the tag's memory size.
    cards::CardImage image{cards::ImageShape{}};
    bool anyRead = false;
    // Complete when every block was read, or how what stopped it ends the dump.
    cards::ProcedureOutcome outcome = cards::ProcedureOutcome::Complete;
    int exchanges = 0;
};

TagDump dumpTag(Session& session, const DumpRequest& request);

// The blocks one read returns with their security bytes, as one reply frame holds them.
int blocksARead(std::size_t blockBytes);

// The exchanges a dump of one tag needs: the system information, the reads, and the two
// write-backs when the locks are probed.
int dumpExchanges(int blocks, std::size_t blockBytes, bool probeLocks);

}  // namespace rfid::iso15693
