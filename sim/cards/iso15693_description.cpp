// The field description of an ISO15693 tag (keys in sim/README.md): a fresh tag, changed where
// the description says.

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "sim/cards/iso15693_tag.h"
#include "sim/field_json.h"

namespace rfid::sim {
namespace {

using nlohmann::json;

// Listed most significant byte first, the same order in which a description's own `uid` is read.
constexpr Iso15693Card::Uid kFreshUid = {0xE0, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01};
constexpr std::size_t kDefaultBlocks = 28;
constexpr std::size_t kMostBlocks = 256;
constexpr std::size_t kLargestBlock = 32;

// Reads an optional size from the description. A missing key gives `fallback` without a range
// check; a present one must lie between 1 and `most`, both included, or the whole description
// fails.
std::size_t numberIn(const json& card, const char* key, std::size_t fallback, std::size_t most) {
    const auto it = card.find(key);
    if (it == card.end()) {
        return fallback;
    }
    // The JSON parser marks 5 as unsigned but -5 as signed and 5.0 as floating point, so the last
    // two fall through to the error.
    if (it->is_number_unsigned()) {
        const auto value = it->get<std::uint64_t>();
        if (value >= 1 && value <= most) {
            return static_cast<std::size_t>(value);
        }
    }
    throw FieldError(std::string(key) + ": expected a number from 1 to " + std::to_string(most) +
                     ", got " + shown(*it));
}

// Turns an object key into a block index below `blocks`. With 28 blocks, "27" gives 27, while "28"
// and "x" both end in the same error.
std::size_t blockKey(const std::string& key, std::size_t blocks, const std::string& where) {
    const bool digits =
        !key.empty() && key.size() <= 3 && key.find_first_not_of("0123456789") == std::string::npos;
    // The three-digit limit above keeps std::stoul from overflowing. A malformed key takes the
    // value `blocks`, which is one past the end and so fails the range check below.
    const std::size_t block = digits ? std::stoul(key) : blocks;
    if (block >= blocks) {
        throw FieldError(where + ": expected a block number from 0 to " +
                         std::to_string(blocks - 1) + " (decimal), got " + shown(json(key)));
    }
    return block;
}

// A missing key means false. Numbers and strings such as 1 or "true" are errors and are not
// converted.
bool flag(const json& card, const char* key) {
    const auto it = card.find(key);
    if (it == card.end()) {
        return false;
    }
    if (!it->is_boolean()) {
        throw FieldError(std::string(key) + ": expected true or false, got " + shown(*it));
    }
    return it->get<bool>();
}

}  // namespace

// Starts from a complete fresh memory and overwrites the parts the description names. Any
// FieldError leaves before a tag exists, so no half-described tag results.
std::unique_ptr<CardModel> makeIso15693Tag(const json& card) {
    rejectUnknownKeys(card,
                      {"family", "uid", "block_count", "block_size", "blocks", "locked_blocks",
                       "afi", "dsfid", "afi_locked", "dsfid_locked", "ic_reference"},
                      "");
    Iso15693Memory memory;
    memory.uid = kFreshUid;
    if (const auto it = card.find("uid"); it != card.end()) {
        // The expected length is the size of the UID array, because the copy below writes as many
        // bytes as come back.
        const Bytes uid = hexBytes(*it, memory.uid.size(), "uid");
        if (uid[0] != 0xE0) {
            throw FieldError("uid: an ISO15693 UID starts with E0");
        }
        std::copy(uid.begin(), uid.end(), memory.uid.begin());
    }
    // Count and block size are settled before the contents, since the block numbers and data
    // lengths below are checked against them.
    const std::size_t count = numberIn(card, "block_count", kDefaultBlocks, kMostBlocks);
    memory.blockSize = numberIn(card, "block_size", 4, kLargestBlock);
    memory.blocks.assign(count, Bytes(memory.blockSize, 0x00));
    memory.blockLocks.assign(count, false);

    if (const auto it = card.find("blocks"); it != card.end()) {
        requireObject(*it, "blocks");
        for (const auto& [key, value] : it->items()) {
            const std::size_t block = blockKey(key, count, "blocks");
            // Contents go straight into the memory, past the tag's lock checks, so a block can be
            // given data and also be listed as locked.
            memory.blocks[block] = hexBytes(value, memory.blockSize, "blocks." + key);
        }
    }
    if (const auto it = card.find("locked_blocks"); it != card.end()) {
        if (!it->is_array()) {
            throw FieldError("locked_blocks: expected a list of block numbers, got " + shown(*it));
        }
        for (const json& value : *it) {
            // The type test comes first, so the conversion only sees unsigned numbers. Listing a
            // block twice just sets its lock again.
            if (!value.is_number_unsigned() || value.get<std::uint64_t>() >= count) {
                throw FieldError("locked_blocks: expected block numbers from 0 to " +
                                 std::to_string(count - 1) + ", got " + shown(value));
            }
            memory.blockLocks[value.get<std::size_t>()] = true;
        }
    }
    if (const auto it = card.find("afi"); it != card.end()) {
        memory.afi = hexByte(*it, "afi");
    }
    if (const auto it = card.find("dsfid"); it != card.end()) {
        memory.dsfid = hexByte(*it, "dsfid");
    }
    if (const auto it = card.find("ic_reference"); it != card.end()) {
        memory.icReference = hexByte(*it, "ic_reference");
    }
    memory.afiLocked = flag(card, "afi_locked");
    memory.dsfidLocked = flag(card, "dsfid_locked");
    return std::make_unique<Iso15693Tag>(std::move(memory));
}

}  // namespace rfid::sim
