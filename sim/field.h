#pragma once
// The field description: the reader's stored settings and the cards lying on it, as JSON
// (format in sim/README.md).

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/card_model.h"
#include "sim/field_json.h"
#include "sim/reader_settings.h"

namespace rfid::sim {

// Builds one card from its JSON object (which names its family); throws FieldError for a
// description it cannot use.
using CardFactory = std::function<std::unique_ptr<CardModel>(const nlohmann::json& card)>;
// Card factories by family name.
using CardFamilies = std::map<std::string, CardFactory, std::less<>>;

struct Field {
    ReaderSettings reader;
    std::vector<std::unique_ptr<CardModel>> cards;
};

struct ParsedField {
    std::optional<Field> field;  // empty when the description is unusable
    std::string error;           // why, naming the key at fault
};

ParsedField parseField(std::string_view json, const CardFamilies& families);

}  // namespace rfid::sim
