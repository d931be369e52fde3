#include "cards/iso15693/dump.h"

#include <algorithm>

#include "cards/common/card_link.h"
#include "cards/common/ranges.h"
#include "cards/iso15693/image_shapes.h"
#include "cards/iso15693/iso15693_commands.h"
#include "cards/iso15693/manufacturers.h"
#include "cards/iso15693/ndef_area.h"
#include "cards/iso15693/system_information.h"
#include "link/falsereason.h"
#include "link/frame.h"
#include "link/hex_text.h"
#include "link/reply.h"

namespace rfid::iso15693 {
namespace {

constexpr std::size_t kUidBytes = 8;
constexpr std::uint8_t kUidFirst = 0xE0;
// The reply data a reply frame holds (the buffer less AA, address, length, check and BB, and
// the status), less the tag's response flags before the blocks.
constexpr std::size_t kBlockRoom = static_cast<std::size_t>(kReplyBufferBytes) - 5 - 1 - 1;
// A read's block count is one byte.
constexpr int kMostBlocksARead = 255;
constexpr std::string_view kLockedCode = "94";

std::string airUid(const Uid& uid) {
    return bytesToHex(std::vector<std::uint8_t>(uid.rbegin(), uid.rend()));
}

std::string blockLine(const cards::CardImage& image, int block, bool locked) {
    std::string bytes;
    for (const cards::ImageByte& byte : image.unit(block)) {
        bytes += (bytes.empty() ? "" : " ") + (byte ? hexByte(*byte) : std::string("--"));
    }
    return "block " + cards::numberText(block) + ": " + bytes + (locked ? "  locked" : "");
}

enum class LockState { Locked, Open, Unknown, NotProbed };

std::string byteLine(std::string_view name, std::optional<std::uint8_t> value, LockState lock,
                     std::string_view why) {
    if (!value) {
        return std::string(name) + ": not given by the tag";
    }
    std::string line = std::string(name) + " " + hexByte(*value) + ", ";
    switch (lock) {
        case LockState::Locked:
            return line + "locked";
        case LockState::Open:
            return line + "not locked";
        case LockState::Unknown:
            return line + "lock state unknown (" + std::string(why) + ")";
        case LockState::NotProbed:
            break;
    }
    return line + "lock state not probed";
}

}  // namespace

std::optional<Uid> typedUid(std::string_view text) {
    const std::vector<std::uint8_t> bytes = hexToBytes(keepHexDigits(text));
    if (bytes.size() != kUidBytes || keepHexDigits(text).size() != 2 * kUidBytes) {
        return std::nullopt;
    }
    if (bytes.front() != kUidFirst && bytes.back() == kUidFirst) {
        return Uid(bytes.rbegin(), bytes.rend());
    }
    return bytes;
}

std::string compactUid(const Uid& uid) {
    return bytesToHex(uid);
}

int blocksARead(std::size_t blockBytes) {
    return std::min(kMostBlocksARead, static_cast<int>(kBlockRoom / (blockBytes + 1)));
}

int dumpExchanges(int blocks, std::size_t blockBytes, bool probeLocks) {
    const int perRead = blocksARead(blockBytes);
    return 1 + (blocks + perRead - 1) / perRead + (probeLocks ? 2 : 0);
}

TagsFound findTags(Session& session) {
    TagsFound found;
    cards::CardLink link(session, [](std::string_view) { return std::string(); });
    const cards::CardAnswer answer =
        link.exchange(inventory(), {{"83", cards::CardAnswer::Refused}});
    found.exchanges = link.exchanges();
    if (answer == cards::CardAnswer::Refused) {
        session.addLine("no tag in the field");
        found.outcome = cards::ProcedureOutcome::Failed;
        return found;
    }
    if (answer != cards::CardAnswer::Done) {
        session.addLine("inventory: " + link.stopReason());
        found.outcome = link.stopOutcome();
        return found;
    }
    for (const std::string& uid : inventoryUids(link.reply())) {
        const std::vector<std::uint8_t> bytes = hexToBytes(keepHexDigits(uid));
        if (std::find(found.uids.begin(), found.uids.end(), bytes) == found.uids.end()) {
            found.uids.push_back(bytes);
        }
    }
    if (found.uids.empty()) {
        session.addLine("no tag in the field");
        found.outcome = cards::ProcedureOutcome::Failed;
    }
    return found;
}

TagDump dumpTag(Session& session, const DumpRequest& request) {
    TagDump result;
    bool printing = false;
    const auto print = [&](std::string line) {
        if (!printing && request.beforeLines) {
            request.beforeLines();
        }
        printing = true;
        session.addLine(std::move(line));
    };
    const std::string shownUid = spacedHex(request.uid);
    const std::string address = airUid(request.uid);
    cards::CardLink link(session, [&shownUid](std::string_view) { return shownUid; });
    link.cancelWhen(request.cancelled);
    const auto stopped = [&](std::string_view what) {
        print(std::string(what) + ": " + link.stopReason());
        result.outcome = link.stopOutcome();
        result.exchanges = link.exchanges();
        return result;
    };

    if (link.exchange(systemInformation({std::string(kModeUid), address}), {}) !=
        cards::CardAnswer::Done) {
        return stopped("tag " + shownUid);
    }
    const SystemInformationReading reading =
        readSystemInformation(hexToBytes(replyDataToCheck(link.reply(), 0)));
    if (!reading.information) {
        link.stop("its system information cannot be read: " + reading.error,
                  cards::ProcedureOutcome::Failed);
        return stopped("tag " + shownUid);
    }
    const SystemInformation& info = *reading.information;
    if (info.uid != request.uid) {
        link.stop("tag " + spacedHex(info.uid) + " answered in its place",
                  cards::ProcedureOutcome::Failed);
        return stopped("tag " + shownUid);
    }
    if (info.blocks == 0) {
        link.stop("its system information gives no memory size", cards::ProcedureOutcome::Failed);
        return stopped("tag " + shownUid);
    }
    result.image = cards::CardImage(imageShape(info.blocks, info.blockBytes));
    result.image.uid = info.uid;
    result.image.tag.afi = info.afi;
    result.image.tag.dsfid = info.dsfid;
    result.image.tag.icReference = info.icReference;
    result.image.tag.lockedUnits.resize(static_cast<std::size_t>(info.blocks));
    std::vector<int> locked;
    const int perRead = blocksARead(info.blockBytes);
    int block = 0;
    cards::CardAnswer answer = cards::CardAnswer::Done;
    std::string where;  // what the dump was doing when it stopped
    while (block < info.blocks) {
        where = "block " + cards::numberText(block);
        const int count = std::min(perRead, info.blocks - block);
        answer = link.exchange(readBlocksWithSecurity(block, count, address),
                               {{"93", cards::CardAnswer::NoSuchBlock}});
        if (answer != cards::CardAnswer::Done) {
            break;
        }
        const std::vector<std::uint8_t> data = hexToBytes(replyDataToCheck(link.reply(), 1));
        const std::size_t expected = static_cast<std::size_t>(count) * (info.blockBytes + 1);
        if (data.size() != expected) {
            answer = link.stop("the reader's reply holds " + std::to_string(data.size()) +
                                   " bytes of blocks instead of " + std::to_string(expected),
                               cards::ProcedureOutcome::Failed);
            break;
        }
        for (int k = 0; k < count; ++k, ++block) {
            const std::size_t at = static_cast<std::size_t>(k) * (info.blockBytes + 1);
            if ((data[at] & 0x01) != 0) {
                locked.push_back(block);
            }
            result.image.tag.lockedUnits[static_cast<std::size_t>(block)] = (data[at] & 0x01) != 0;
            for (std::size_t i = 0; i < info.blockBytes; ++i) {
                result.image.unit(block)[i] = data[at + 1 + i];
            }
        }
        if (request.progress) {
            request.progress(block, info.blocks);
        }
    }
    result.anyRead = block > 0;

    // Each byte written back with the value it holds: refused (94) when it is locked.
    const auto probe = [&](std::optional<std::uint8_t> value, bool afi, std::string& why) {
        if (!value || !request.probeLocks || answer != cards::CardAnswer::Done) {
            return LockState::NotProbed;
        }
        where = afi ? "the AFI's write-back" : "the DSFID's write-back";
        const ByteWrite write{std::string(kModeUid), hexByte(*value), address};
        answer = link.exchange(afi ? writeAfi(write) : writeDsfid(write),
                               {{"90", cards::CardAnswer::Refused},
                                {"91", cards::CardAnswer::Refused},
                                {"92", cards::CardAnswer::Refused},
                                {kLockedCode, cards::CardAnswer::Refused},
                                {"96", cards::CardAnswer::Refused}});
        if (answer == cards::CardAnswer::Done) {
            return LockState::Open;
        }
        if (answer != cards::CardAnswer::Refused) {
            return LockState::NotProbed;
        }
        const std::string code = chars(link.reply(), 9, 10);
        answer = cards::CardAnswer::Done;
        if (code == kLockedCode) {
            return LockState::Locked;
        }
        why = "the tag answered " + code + " " + falsereason(code);
        return LockState::Unknown;
    };
    std::string afiWhy;
    std::string dsfidWhy;
    const LockState afiLock = probe(info.afi, true, afiWhy);
    const LockState dsfidLock = probe(info.dsfid, false, dsfidWhy);
    const auto lockFact = [](LockState state) -> std::optional<bool> {
        if (state == LockState::Locked || state == LockState::Open) {
            return state == LockState::Locked;
        }
        return std::nullopt;
    };
    result.image.tag.afiLocked = lockFact(afiLock);
    result.image.tag.dsfidLocked = lockFact(dsfidLock);
    result.exchanges = link.exchanges();

    print("tag " + shownUid + " (on the air " + spacedHex(Uid(info.uid.rbegin(), info.uid.rend())) +
          ")");
    print("IC manufacturer " + manufacturerText(info.uid[1]) +
          (info.icReference ? ", IC reference " + hexByte(*info.icReference) : ""));
    print("memory: " + std::to_string(info.blocks) + " blocks of " +
          std::to_string(info.blockBytes) + " bytes, " +
          std::to_string(info.blocks * static_cast<int>(info.blockBytes)) + " bytes");

    print(byteLine("AFI", info.afi, afiLock, afiWhy));
    print(byteLine("DSFID", info.dsfid, dsfidLock, dsfidWhy));
    for (int n = 0; n < block; ++n) {
        print(blockLine(result.image, n, std::binary_search(locked.begin(), locked.end(), n)));
    }
    if (result.anyRead) {
        print(locked.empty() ? "locked: no block" : "locked: " + cards::ranges("block", locked));
    }
    for (std::string& line : ndefLines(result.image)) {
        print(std::move(line));
    }

    if (answer == cards::CardAnswer::Done) {
        result.outcome = cards::ProcedureOutcome::Complete;
        return result;
    }
    if (answer == cards::CardAnswer::NoSuchBlock) {
        print("block " + cards::numberText(block) +
              " refused: the tag is smaller than its system information says");
        result.outcome = cards::ProcedureOutcome::Incomplete;
        return result;
    }
    print("stopped at " + where + ": " + link.stopReason());
    result.outcome = link.stopOutcome();
    return result;
}

}  // namespace rfid::iso15693
