#include "cards/common/image_json.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "cards/common/image_lines.h"
#include "link/hex_text.h"

namespace rfid::cards {
namespace {

using nlohmann::json;

// An image nests an object, its arrays and the sectors' objects: nothing deeper.
constexpr int kDeepestNesting = 3;
constexpr std::size_t kLongestText = 200;

// The line of the first bracket nested too deep, or 0: the parser is kept from deep nesting.
std::size_t tooDeepAt(std::string_view text) {
    int depth = 0;
    bool inString = false;
    std::size_t line = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
        } else if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kDeepestNesting) {
                return line;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return 0;
}

std::size_t lineAt(std::string_view text, std::size_t byte) {
    const std::string_view before = text.substr(0, std::min(byte, text.size()));
    return 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
}

json keyJson(const std::optional<SectorKey>& key) {
    return key ? json(spacedHex(*key)) : json(nullptr);
}

std::string unitsField(const ImageShape& shape) {
    return shape.unit + "s";
}

struct Fault {
    std::string text;
};

// A string of known bytes (`count` of them) or null; throws Fault.
std::vector<ImageByte> bytesOf(const json& value, std::size_t count, const std::string& field) {
    if (value.is_null()) {
        return std::vector<ImageByte>(count);
    }
    if (!value.is_string()) {
        throw Fault{field + ": a string of hex or null"};
    }
    const auto& text = value.get_ref<const std::string&>();
    if (text.size() > kLongestText) {
        throw Fault{field + ": longer than " + std::to_string(kLongestText) + " characters"};
    }
    std::vector<ImageByte> bytes;
    if (std::string error = readUnitLine(text, count, bytes); !error.empty()) {
        throw Fault{field + ": " + error};
    }
    return bytes;
}

// 4, 7 or 10 bytes of hex (an ISO14443-A card's), or 8 (an ISO15693 tag's), blanks allowed
// between them.
std::vector<std::uint8_t> uidOf(const json& value) {
    const Fault fault{"uid: 4, 7, 8 or 10 bytes of hex, or null"};
    if (!value.is_string() || value.get_ref<const std::string&>().size() > kLongestText) {
        throw fault;
    }
    std::vector<ImageByte> bytes;
    for (const std::size_t count : {4, 7, 8, 10}) {
        bytes.clear();
        if (readUnitLine(value.get_ref<const std::string&>(), count, bytes).empty()) {
            std::vector<std::uint8_t> uid;
            for (const ImageByte& byte : bytes) {
                if (!byte) {
                    throw fault;
                }
                uid.push_back(*byte);
            }
            return uid;
        }
    }
    throw fault;
}

std::optional<SectorKey> keyOf(const json& sector, const char* name, const std::string& field) {
    const auto found = sector.find(name);
    if (found == sector.end() || found->is_null()) {
        return std::nullopt;
    }
    const std::vector<ImageByte> bytes = bytesOf(*found, SectorKey().size(), field + "." + name);
    SectorKey key{};
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (!bytes[i]) {
            throw Fault{field + "." + name + ": a key is known whole or null"};
        }
        key[i] = *bytes[i];
    }
    return key;
}

std::string textOf(const json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end() || found->is_null()) {
        return {};
    }
    if (!found->is_string() || found->get_ref<const std::string&>().size() > kLongestText) {
        throw Fault{std::string(name) + ": a string of at most " + std::to_string(kLongestText) +
                    " characters, or null"};
    }
    return found->get<std::string>();
}

// The bytes of the first unit given as a string: the digits and "--" of its bytes, two
// characters each, blanks between them.
std::size_t firstUnitBytes(const json& units) {
    for (const json& unit : units) {
        if (unit.is_string()) {
            const auto& text = unit.get_ref<const std::string&>();
            return static_cast<std::size_t>(
                       std::count_if(text.begin(), text.end(), [](char c) { return c != ' '; })) /
                   2;
        }
    }
    return 0;
}

std::optional<ImageShape> madeShape(const json& root, const ShapeMaker& maker) {
    const auto family = root.find("family");
    if (!maker || family == root.end() || !family->is_string()) {
        return std::nullopt;
    }
    for (const auto& [field, units] : root.items()) {
        if (units.is_array() && (field == "blocks" || field == "pages")) {
            return maker(family->get_ref<const std::string&>(), static_cast<int>(units.size()),
                         firstUnitBytes(units));
        }
    }
    return std::nullopt;
}

std::optional<bool> flagOf(const json& object, const char* name, const std::string& where) {
    const auto found = object.find(name);
    if (found == object.end() || found->is_null()) {
        return std::nullopt;
    }
    if (!found->is_boolean()) {
        throw Fault{where + "." + name + ": true, false or null"};
    }
    return found->get<bool>();
}

std::optional<std::uint8_t> byteOf(const json& object, const char* name, const std::string& where) {
    const auto found = object.find(name);
    if (found == object.end() || found->is_null()) {
        return std::nullopt;
    }
    const std::vector<ImageByte> bytes = bytesOf(*found, 1, where + "." + name);
    if (!bytes.front()) {
        throw Fault{where + "." + name + ": one byte of hex, or null"};
    }
    return bytes.front();
}

// What a tag keeps beside its blocks: absent in images of other families and older files.
TagFacts tagOf(const json& root, int units) {
    const auto tag = root.find("tag");
    if (tag == root.end() || tag->is_null()) {
        return {};
    }
    if (!tag->is_object()) {
        throw Fault{"tag: an object, or null"};
    }
    TagFacts facts;
    facts.afi = byteOf(*tag, "afi", "tag");
    facts.afiLocked = flagOf(*tag, "afi_locked", "tag");
    facts.dsfid = byteOf(*tag, "dsfid", "tag");
    facts.dsfidLocked = flagOf(*tag, "dsfid_locked", "tag");
    facts.icReference = byteOf(*tag, "ic_reference", "tag");
    const auto locked = tag->find("locked");
    if (locked == tag->end() || locked->is_null()) {
        return facts;
    }
    if (!locked->is_array() || locked->size() != static_cast<std::size_t>(units)) {
        throw Fault{"tag.locked: an array of " + std::to_string(units) + " marks, or null"};
    }
    for (std::size_t i = 0; i < locked->size(); ++i) {
        const json& mark = (*locked)[i];
        if (!mark.is_null() && !mark.is_boolean()) {
            throw Fault{"tag.locked[" + std::to_string(i) + "]: true, false or null"};
        }
        facts.lockedUnits.push_back(mark.is_null() ? std::nullopt
                                                   : std::optional<bool>(mark.get<bool>()));
    }
    return facts;
}

json optionalJson(const std::optional<bool>& flag) {
    return flag ? json(*flag) : json(nullptr);
}

json optionalJson(const std::optional<std::uint8_t>& byte) {
    return byte ? json(hexByte(*byte)) : json(nullptr);
}

json tagJson(const TagFacts& tag) {
    json locked = json::array();
    for (const std::optional<bool>& mark : tag.lockedUnits) {
        locked.push_back(optionalJson(mark));
    }
    return {{"locked", tag.lockedUnits.empty() ? json(nullptr) : std::move(locked)},
            {"afi", optionalJson(tag.afi)},
            {"afi_locked", optionalJson(tag.afiLocked)},
            {"dsfid", optionalJson(tag.dsfid)},
            {"dsfid_locked", optionalJson(tag.dsfidLocked)},
            {"ic_reference", optionalJson(tag.icReference)}};
}

CardImage imageOf(const json& root, std::span<const ImageShape> shapes, const ShapeMaker& maker) {
    if (!root.is_object()) {
        throw Fault{"not a card image: the file holds no JSON object"};
    }
    const auto format = root.find("format");
    if (format == root.end() || *format != kImageFormatName) {
        throw Fault{"format: not \"" + std::string(kImageFormatName) + "\": no card image"};
    }
    const auto version = root.find("version");
    if (version == root.end() || *version != kImageFormatVersion) {
        throw Fault{"version: this program reads version " + std::to_string(kImageFormatVersion)};
    }
    const auto family = root.find("family");
    const auto shape = std::find_if(shapes.begin(), shapes.end(), [&](const ImageShape& s) {
        return family != root.end() && *family == s.family;
    });
    const std::optional<ImageShape> made =
        shape == shapes.end() ? madeShape(root, maker) : std::nullopt;
    if (shape == shapes.end() && !made) {
        std::string names;
        for (const ImageShape& s : shapes) {
            names += (names.empty() ? "" : ", ") + s.family;
        }
        throw Fault{"family: none of " + names};
    }
    CardImage image(made ? *made : *shape);
    image.dumpedAt = textOf(root, "dumped_at");
    image.reader = textOf(root, "reader");
    if (const auto uid = root.find("uid"); uid != root.end() && !uid->is_null()) {
        image.uid = uidOf(*uid);
    }
    const std::string field = unitsField(image.shape);
    const auto units = root.find(field);
    if (units == root.end() || !units->is_array() ||
        units->size() != static_cast<std::size_t>(image.shape.units)) {
        throw Fault{field + ": an array of " + std::to_string(image.shape.units) + " " +
                    image.shape.unit + "s"};
    }
    for (int n = 0; n < image.shape.units; ++n) {
        const std::vector<ImageByte> bytes =
            bytesOf((*units)[static_cast<std::size_t>(n)], image.shape.unitBytes,
                    field + "[" + std::to_string(n) + "]");
        std::copy(bytes.begin(), bytes.end(), image.unit(n).begin());
    }
    image.tag = tagOf(root, image.shape.units);
    const auto sectors = root.find("sectors");
    if (sectors == root.end() || sectors->is_null()) {
        return image;
    }
    if (!sectors->is_array() || sectors->size() != image.sectors.size()) {
        throw Fault{"sectors: an array of " + std::to_string(image.sectors.size()) +
                    " sectors, or null"};
    }
    for (std::size_t i = 0; i < image.sectors.size(); ++i) {
        const json& sector = (*sectors)[i];
        const std::string where = "sectors[" + std::to_string(i) + "]";
        if (!sector.is_object()) {
            throw Fault{where + ": an object"};
        }
        SectorFacts& facts = image.sectors[i];
        facts.keyA = keyOf(sector, "key_a", where);
        facts.keyB = keyOf(sector, "key_b", where);
        const auto read = sector.find("read");
        facts.read = read != sector.end() && read->is_boolean() && read->get<bool>();
    }
    return image;
}

}  // namespace

std::string writeJsonImage(const CardImage& image) {
    json root = json::object();
    root["format"] = kImageFormatName;
    root["version"] = kImageFormatVersion;
    root["family"] = image.shape.family;
    root["uid"] = image.uid.empty() ? json(nullptr) : json(spacedHex(image.uid));
    root["dumped_at"] = image.dumpedAt.empty() ? json(nullptr) : json(image.dumpedAt);
    root["reader"] = image.reader.empty() ? json(nullptr) : json(image.reader);
    json units = json::array();
    for (int n = 0; n < image.shape.units; ++n) {
        const auto bytes = image.unit(n);
        const bool unknown = std::none_of(bytes.begin(), bytes.end(),
                                          [](const ImageByte& b) { return b.has_value(); });
        units.push_back(unknown ? json(nullptr) : json(unitLine(bytes, true)));
    }
    root[unitsField(image.shape)] = std::move(units);
    if (!image.sectors.empty()) {
        json sectors = json::array();
        for (std::size_t i = 0; i < image.sectors.size(); ++i) {
            const SectorFacts& facts = image.sectors[i];
            sectors.push_back({{"sector", i},
                               {"read", facts.read},
                               {"key_a", keyJson(facts.keyA)},
                               {"key_b", keyJson(facts.keyB)}});
        }
        root["sectors"] = std::move(sectors);
    }
    if (image.tag != TagFacts{}) {
        root["tag"] = tagJson(image.tag);
    }
    return root.dump(2) + "\n";
}

ImageReading readJsonImage(std::string_view content, std::span<const ImageShape> shapes,
                           const ShapeMaker& maker) {
    if (const std::size_t line = tooDeepAt(content); line != 0) {
        return {std::nullopt, "line " + std::to_string(line) +
                                  ": nested deeper than a card "
                                  "image nests"};
    }
    json root;
    try {
        root = json::parse(content);
    } catch (const json::parse_error& error) {
        // The parser's own message quotes the file: only the place is given.
        return {std::nullopt,
                "line " + std::to_string(lineAt(content, error.byte == 0 ? 0 : error.byte - 1)) +
                    ": not JSON"};
    } catch (const json::exception&) {
        // A number beyond every value the parser keeps is found as it is read, with no place.
        return {std::nullopt, "not JSON: a number out of range"};
    }
    try {
        return settled(imageOf(root, shapes, maker));
    } catch (const Fault& fault) {
        return {std::nullopt, fault.text};
    } catch (const json::exception&) {
        return {std::nullopt, "not a card image: a field holds the wrong kind of value"};
    }
}

}  // namespace rfid::cards
