// The field description of an Ultralight card (keys in sim/README.md): a fresh card, changed
// where the description says.

#include <array>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "sim/cards/ultralight.h"
#include "sim/field_json.h"

namespace rfid::sim {
namespace {

using nlohmann::json;

constexpr std::size_t kUidSize = 7;
constexpr std::array<std::uint8_t, kUidSize> kFreshUid = {0x04, 0x55, 0x4C, 0x00, 0x00, 0x00, 0x01};
// The Ultralight itself, and the three larger cards of the kind (NTAG213, 215, 216).
constexpr std::array<std::size_t, 4> kSizes = {16, 45, 135, 231};
// Written as the factory leaves it.
constexpr std::uint8_t kInternalByte = 0x48;

std::size_t pageCountOf(const json& card) {
    const auto it = card.find("page_count");
    if (it == card.end()) {
        return kSizes[0];
    }
    if (it->is_number_unsigned()) {
        const auto count = it->get<std::uint64_t>();
        for (const std::size_t size : kSizes) {
            if (count == size) {
                return size;
            }
        }
    }
    throw FieldError("page_count: expected 16, 45, 135 or 231, got " + shown(*it));
}

std::size_t pageKey(const std::string& key, std::size_t pages, std::set<std::size_t>& seen) {
    const bool digits =
        !key.empty() && key.size() <= 3 && key.find_first_not_of("0123456789") == std::string::npos;
    const std::size_t page = digits ? std::stoul(key) : pages;
    if (page < 3 || page >= pages) {
        throw FieldError("pages: expected a page number from 3 to " + std::to_string(pages - 1) +
                         " (decimal; pages 0-2 are made from uid and lock), got " +
                         shown(json(key)));
    }
    if (!seen.insert(page).second) {
        throw FieldError("pages: page " + std::to_string(page) + " is given twice");
    }
    return page;
}

}  // namespace

std::unique_ptr<CardModel> makeUltralight(const json& card) {
    rejectUnknownKeys(card, {"family", "uid", "lock", "pages", "page_count"}, "");
    std::vector<UltralightPage> memory(pageCountOf(card), UltralightPage{});

    Bytes uid(kFreshUid.begin(), kFreshUid.end());
    if (const auto it = card.find("uid"); it != card.end()) {
        uid = hexBytes(*it, kUidSize, "uid");
        if (uid[0] == Iso14443ACard::kCascadeTag) {
            throw FieldError("uid: 88 is the cascade tag and cannot start a UID");
        }
    }
    Bytes lock(2, 0x00);
    if (const auto it = card.find("lock"); it != card.end()) {
        lock = hexBytes(*it, 2, "lock");
    }
    memory[0] = {uid[0], uid[1], uid[2],
                 static_cast<std::uint8_t>(Iso14443ACard::kCascadeTag ^ uid[0] ^ uid[1] ^ uid[2])};
    memory[1] = {uid[3], uid[4], uid[5], uid[6]};
    memory[2] = {static_cast<std::uint8_t>(uid[3] ^ uid[4] ^ uid[5] ^ uid[6]), kInternalByte,
                 lock[0], lock[1]};

    // The NTAG cards' last pages as they leave the factory: no dynamic lock bit, the mirror off
    // with strong modulation, AUTH0 past the last page, password FF FF FF FF, PACK 00 00.
    if (const std::optional<NtagLayout> ntag = ntagLayout(memory.size())) {
        memory[ntag->dynamicLockPage] = {0x00, 0x00, 0x00, kDynamicLockByte3};
        memory[ntag->cfg0Page()] = {0x04, 0x00, 0x00, 0xFF};
        memory[ntag->cfg1Page()] = {0x00, 0x05, 0x00, 0x00};
        memory[ntag->pwdPage()] = {0xFF, 0xFF, 0xFF, 0xFF};
    }
    if (const auto it = card.find("pages"); it != card.end()) {
        requireObject(*it, "pages");
        std::set<std::size_t> seen;
        for (const auto& [key, value] : it->items()) {
            const std::size_t page = pageKey(key, memory.size(), seen);
            const Bytes bytes = hexBytes(value, 4, "pages." + key);
            std::copy(bytes.begin(), bytes.end(), memory[page].begin());
        }
    }
    return std::make_unique<UltralightCard>(std::move(memory));
}

}  // namespace rfid::sim
