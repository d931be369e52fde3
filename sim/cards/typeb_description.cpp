// The field description of a Type B card or an identity card (keys in sim/README.md): a card
// with the defaults below, changed where the description says.

#include <algorithm>
#include <nlohmann/json.hpp>

#include "sim/cards/typeb.h"
#include "sim/field_json.h"

namespace rfid::sim {
namespace {

using nlohmann::json;

// 106 kbit/s both ways; frames of up to 256 bytes, ISO/IEC 14443-4; FWI 7 (about 39 ms), CID
// supported.
constexpr Iso14443BCard::ProtocolInfo kProtocolInfo = {0x00, 0x81, 0x71};
constexpr Iso14443BCard::ApplicationData kApplicationData = {0x00, 0x00, 0x00, 0x00};

template <typename Array>
Array bytesOf(const json& card, const char* key, const Array& fallback) {
    const auto it = card.find(key);
    if (it == card.end()) {
        return fallback;
    }
    const Bytes bytes = hexBytes(*it, fallback.size(), key);
    Array array{};
    std::copy(bytes.begin(), bytes.end(), array.begin());
    return array;
}

struct Common {
    Iso14443BCard::Pupi pupi;
    Iso14443BCard::ApplicationData application;
    Iso14443BCard::ProtocolInfo protocol;
};

Common common(const json& card, const Iso14443BCard::Pupi& pupi) {
    return {bytesOf(card, "pupi", pupi), bytesOf(card, "application_data", kApplicationData),
            bytesOf(card, "protocol_info", kProtocolInfo)};
}

}  // namespace

std::unique_ptr<CardModel> makeTypeBCard(const json& card) {
    rejectUnknownKeys(card, {"family", "pupi", "application_data", "protocol_info"}, "");
    const Common c = common(card, {0x5A, 0x42, 0x00, 0x01});
    return std::make_unique<TypeBCard>(c.pupi, c.application, c.protocol);
}

std::unique_ptr<CardModel> makeIdentityCard(const json& card) {
    rejectUnknownKeys(
        card, {"family", "pupi", "application_data", "protocol_info", "number", "file"}, "");
    const Common c = common(card, {0x5A, 0x49, 0x44, 0x01});
    return std::make_unique<IdentityCard>(
        c.pupi, c.application, c.protocol,
        bytesOf(card, "number", IdentityBytes{0x12, 0x34, 0x56, 0x78, 0x90, 0xAB, 0xCD, 0xEF}),
        bytesOf(card, "file", IdentityBytes{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08}));
}

}  // namespace rfid::sim
