// The field description of a Mifare S50 or S70 card (keys in sim/README.md): a fresh card of
// the family, changed where the description says.

#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "sim/cards/mifare.h"
#include "sim/field_json.h"
#include "sim/iso14443a/mifare_value_block.h"

namespace rfid::sim {
namespace {

using nlohmann::json;

struct Shape {
    MifareCard::Type type;
    std::size_t blocks;
    std::uint8_t sak;
    std::array<std::uint8_t, 2> atqa;        // with a 4-byte UID
    std::array<std::uint8_t, 2> doubleAtqa;  // with a 7-byte UID: the UID-size bits say double
    std::array<std::uint8_t, 4> uid;         // when the description gives none
};

constexpr Shape kS50 = {MifareCard::Type::S50, 64,           0x08,
                        {0x04, 0x00},          {0x44, 0x00}, {0x5A, 0x50, 0x00, 0x01}};
constexpr Shape kS70 = {MifareCard::Type::S70, 256,          0x18,
                        {0x02, 0x00},          {0x42, 0x00}, {0x5A, 0x70, 0x00, 0x01}};

constexpr std::array<std::uint8_t, 8> kManufacturer = {0x62, 0x63, 0x64, 0x65,
                                                       0x66, 0x67, 0x68, 0x69};
constexpr MifareBlock kFreshTrailer = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x07,
                                       0x80, 0x69, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

template <std::size_t N>
void put(MifareBlock& block, std::size_t start, const Bytes& bytes) {
    std::copy_n(bytes.begin(), N, block.begin() + static_cast<std::ptrdiff_t>(start));
}

Bytes uidBytes(const json& value) {
    for (const std::size_t size : {std::size_t{4}, std::size_t{7}}) {
        try {
            return hexBytes(value, size, "uid");
        } catch (const FieldError&) {
        }
    }
    throw FieldError("uid: expected 4 or 7 bytes as hex text, got " + shown(value));
}

// Block 0 as the card leaves the factory. A 4-byte UID is followed by its check byte BCC, SAK,
// ATQA and 8 bytes of manufacturer data; a 7-byte UID has no check byte in block 0 and is
// followed by SAK, ATQA and 6 bytes of manufacturer data.
MifareBlock manufacturerBlock(const Shape& shape, const Bytes& uid, const Bytes& manufacturer) {
    MifareBlock block{};
    std::copy(uid.begin(), uid.end(), block.begin());
    std::size_t at = uid.size();
    if (uid.size() == 4) {
        block[at++] = static_cast<std::uint8_t>(uid[0] ^ uid[1] ^ uid[2] ^ uid[3]);
    }
    block[at++] = shape.sak;
    const auto& atqa = uid.size() == 4 ? shape.atqa : shape.doubleAtqa;
    block[at++] = atqa[0];
    block[at++] = atqa[1];
    std::copy(manufacturer.begin(), manufacturer.end(),
              block.begin() + static_cast<std::ptrdiff_t>(at));
    return block;
}

// A sector or block number written as a key: decimal digits below `limit`. Numbers written
// twice ("1" and "01") are refused, since one would silently replace the other.
std::size_t numberKey(const std::string& key, std::size_t limit, const std::string& where,
                      const char* what, std::set<std::size_t>& seen) {
    const bool digits =
        !key.empty() && key.size() <= 3 && key.find_first_not_of("0123456789") == std::string::npos;
    const std::size_t number = digits ? std::stoul(key) : limit;
    if (number >= limit) {
        throw FieldError(where + ": expected a " + what + " number from 0 to " +
                         std::to_string(limit - 1) + " (decimal), got " + shown(json(key)));
    }
    if (!seen.insert(number).second) {
        throw FieldError(where + ": " + what + " " + std::to_string(number) + " is given twice");
    }
    return number;
}

std::int32_t valueNumber(const json& value, const std::string& where) {
    constexpr auto kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr auto kHighest = std::numeric_limits<std::int32_t>::max();
    const bool fits = value.is_number_unsigned()
                          ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kHighest)
                          : value.is_number_integer() && value.get<std::int64_t>() >= kLowest &&
                                value.get<std::int64_t>() <= kHighest;
    if (!fits) {
        throw FieldError(where + ": expected a whole number from " + std::to_string(kLowest) +
                         " to " + std::to_string(kHighest) + ", got " + shown(value));
    }
    return static_cast<std::int32_t>(value.get<std::int64_t>());
}

void applySectors(const json& sectors, std::vector<MifareBlock>& memory) {
    requireObject(sectors, "sectors");
    std::set<std::size_t> seen;
    for (const auto& [key, value] : sectors.items()) {
        const std::string where = "sectors." + key;
        const std::size_t sector =
            numberKey(key, mifareSectorCount(memory.size()), "sectors", "sector", seen);
        requireObject(value, where);
        rejectUnknownKeys(value, {"key_a", "access", "key_b"}, where);
        MifareBlock& trailer = memory[mifareTrailerOf(sector)];
        if (const auto it = value.find("key_a"); it != value.end()) {
            put<6>(trailer, 0, hexBytes(*it, 6, where + ".key_a"));
        }
        // Access bytes whose inverted copies disagree are taken as they are: a card can be in
        // that state, with the sector blocked.
        if (const auto it = value.find("access"); it != value.end()) {
            put<4>(trailer, 6, hexBytes(*it, 4, where + ".access"));
        }
        if (const auto it = value.find("key_b"); it != value.end()) {
            put<6>(trailer, 10, hexBytes(*it, 6, where + ".key_b"));
        }
    }
}

// Checks that `block` may be given as content: not block 0, not a trailer.
void requireDataBlock(std::size_t block, const std::string& where) {
    if (block == 0) {
        throw FieldError(where +
                         ": block 0 is the manufacturer block, made from uid and manufacturer");
    }
    const std::size_t sector = mifareSectorOf(block);
    if (block == mifareTrailerOf(sector)) {
        throw FieldError(where + ": block " + std::to_string(block) + " is the trailer of sector " +
                         std::to_string(sector) + "; give its keys and access bytes under sectors");
    }
}

std::unique_ptr<CardModel> makeMifare(const json& card, const Shape& shape) {
    rejectUnknownKeys(card, {"family", "uid", "manufacturer", "sectors", "blocks", "values"}, "");
    std::vector<MifareBlock> memory(shape.blocks, MifareBlock{});
    for (std::size_t sector = 0; sector < mifareSectorCount(shape.blocks); ++sector) {
        memory[mifareTrailerOf(sector)] = kFreshTrailer;
    }

    Bytes uid(shape.uid.begin(), shape.uid.end());
    if (const auto it = card.find("uid"); it != card.end()) {
        uid = uidBytes(*it);
        if (uid[0] == Iso14443ACard::kCascadeTag) {
            throw FieldError("uid: 88 is the cascade tag and cannot start a UID");
        }
    }
    // What block 0 has room for after the UID, its check byte, SAK and ATQA.
    const std::size_t manufacturerSize = uid.size() == 4 ? 8 : 6;
    Bytes manufacturer(kManufacturer.begin(),
                       kManufacturer.begin() + static_cast<std::ptrdiff_t>(manufacturerSize));
    if (const auto it = card.find("manufacturer"); it != card.end()) {
        manufacturer = hexBytes(*it, manufacturerSize, "manufacturer");
    }
    memory[0] = manufacturerBlock(shape, uid, manufacturer);

    if (const auto it = card.find("sectors"); it != card.end()) {
        applySectors(*it, memory);
    }
    std::set<std::size_t> given;
    if (const auto it = card.find("blocks"); it != card.end()) {
        requireObject(*it, "blocks");
        for (const auto& [key, value] : it->items()) {
            const std::size_t block = numberKey(key, shape.blocks, "blocks", "block", given);
            requireDataBlock(block, "blocks." + key);
            put<16>(memory[block], 0, hexBytes(value, 16, "blocks." + key));
        }
    }
    if (const auto it = card.find("values"); it != card.end()) {
        requireObject(*it, "values");
        for (const auto& [key, value] : it->items()) {
            // Shares `given` with the blocks: a block is given one way.
            const std::size_t block = numberKey(key, shape.blocks, "values", "block", given);
            requireDataBlock(block, "values." + key);
            memory[block] =
                valueBlock(valueNumber(value, "values." + key), static_cast<std::uint8_t>(block));
        }
    }
    return std::make_unique<MifareCard>(shape.type, uid.size(), std::move(memory));
}

}  // namespace

std::unique_ptr<CardModel> makeMifareS50(const json& card) {
    return makeMifare(card, kS50);
}

std::unique_ptr<CardModel> makeMifareS70(const json& card) {
    return makeMifare(card, kS70);
}

}  // namespace rfid::sim
