/*
 * Turns the text of a field description into reader settings and card objects, or into one error
 * text. parseField first scans the raw text, then parses it, then walks the JSON: readerSettings
 * handles the reader's part, and card looks up a factory by family name for each list entry. The
 * helpers report trouble by throwing FieldError with the place in front, and parseField turns that
 * into the returned error. Nothing is kept between calls, and a description with one bad value
 * yields no field at all.
 */
#include "sim/field.h"

#include <nlohmann/json.hpp>

#include "sim/field_json.h"
#include "sim/reply.h"

namespace rfid::sim {
namespace {

using nlohmann::json;

Signal signal(const json& value, const std::string& where) {
    requireObject(value, where);
    rejectUnknownKeys(value, {"period", "count"}, where);
    Signal result;
    // An absent key leaves the default of Signal in place. Asking contains first also matters
    // because operator[] on a const JSON object must not be given a missing key.
    if (value.contains("period")) {
        result.period = hexByte(value["period"], where + ".period");
    }
    if (value.contains("count")) {
        result.count = hexByte(value["count"], where + ".count");
    }
    return result;
}

ReaderSettings readerSettings(const json& value) {
    const std::string where = "reader";
    requireObject(value, where);
    rejectUnknownKeys(value, {"address", "serial", "baud", "mode", "led", "led_r", "buzzer"},
                      where);
    ReaderSettings reader;
    if (value.contains("address")) {
        reader.address = hexByte(value["address"], where + ".address");
    }
    if (value.contains("serial")) {
        // The wanted length is the size of the settings' own array, so the copy below fills it
        // exactly.
        const Bytes serial = hexBytes(value["serial"], reader.serial.size(), where + ".serial");
        std::copy(serial.begin(), serial.end(), reader.serial.begin());
    }
    if (value.contains("baud")) {
        reader.baudCode = hexByte(value["baud"], where + ".baud");
        // hexByte lets through 00 to FF, so the narrower range needs its own check.
        if (reader.baudCode > kHighestBaudCode) {
            throw FieldError(where + ".baud: expected a code from 00 to 04, got " +
                             shown(value["baud"]));
        }
    }
    if (value.contains("mode")) {
        const json& mode = value["mode"];
        if (mode == "active") {
            reader.mode = ReadingMode::Active;
        } else if (mode == "passive") {
            reader.mode = ReadingMode::Passive;
        } else {
            throw FieldError(where + ".mode: expected \"active\" or \"passive\", got " +
                             shown(mode));
        }
    }
    if (value.contains("led")) {
        reader.led = signal(value["led"], where + ".led");
    }
    if (value.contains("led_r")) {
        reader.ledR = signal(value["led_r"], where + ".led_r");
    }
    if (value.contains("buzzer")) {
        reader.buzzer = signal(value["buzzer"], where + ".buzzer");
    }
    return reader;
}

std::string knownFamilies(const CardFamilies& families) {
    if (families.empty()) {
        return "none";
    }
    std::string names;
    // The map is ordered by name, so the message lists the families in the same order each time.
    for (const auto& [name, factory] : families) {
        names += (names.empty() ? "" : ", ") + name;
    }
    return names;
}

std::unique_ptr<CardModel> card(const json& value, const CardFamilies& families,
                                const std::string& where) {
    requireObject(value, where);
    if (!value.contains("family") || !value["family"].is_string()) {
        throw FieldError(where + ": \"family\" missing or not a text");
    }
    const std::string& family = value["family"].get_ref<const std::string&>();
    const auto factory = families.find(family);
    if (factory == families.end()) {
        throw FieldError(where + ": unknown card family " + shown(value["family"]) +
                         " (known: " + knownFamilies(families) + ")");
    }
    try {
        std::unique_ptr<CardModel> built = factory->second(value);
        // Thrown inside the try block, so the handler below puts the place before it, such as
        // "cards[2]: " for the third card.
        if (built == nullptr) {
            throw FieldError("the " + family + " card could not be built");
        }
        return built;
    } catch (const FieldError& error) {
        throw FieldError(where + ": " + error.what());
    } catch (const json::exception& error) {
        // The JSON library throws its own exceptions, for example when a value is read as the
        // wrong type; they become a FieldError with a place too.
        throw FieldError(where + ": " + error.what());
    }
}

// Why `text` cannot even be parsed, or empty. The parser would end the text at a NUL byte and
// take what stands before it. Nesting deeper than the format goes is refused before parsing,
// as work on the parsed values (writing one into an error text, comparing, copying) recurses
// once per level.
std::string unparsable(std::string_view text) {
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        return "a NUL byte at byte " + std::to_string(nul) + ": a field description is text";
    }
    std::size_t depth = 0;
    bool inText = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inText) {
            if (c == '\\') {
                // Skips the escaped character, so an escaped quote does not end the text and
                // brackets after it stay uncounted.
                ++i;
            } else if (c == '"') {
                inText = false;
            }
        } else if (c == '"') {
            inText = true;
        } else if (c == '{' || c == '[') {
            // With a limit of 8, the eighth open bracket passes and the ninth is refused. Closed
            // ones no longer count: [[],[]] reaches depth 2, not 3.
            if (++depth > kDeepestNesting) {
                return "nested deeper than " + std::to_string(kDeepestNesting) +
                       " levels at byte " + std::to_string(i);
            }
        } else if ((c == '}' || c == ']') && depth > 0) {
            // The test for zero keeps a stray closing bracket from wrapping the unsigned count;
            // the parser refuses such text afterwards.
            --depth;
        }
    }
    return {};
}

// The parser's message names the token it stopped in, which may be a text of any length: the
// message is kept up to the token's opening quote, and the token cut short.
std::string parseErrorText(std::string_view what) {
    constexpr std::size_t kLongestToken = 40;
    const std::size_t quote = what.find('\'');
    if (quote == std::string_view::npos) {
        return shownText(what, 4 * kLongestToken);
    }
    // If 500 characters follow the opening quote, the first 40 are kept and "... (500 characters)"
    // is put after them.
    return std::string(what.substr(0, quote + 1)) +
           shownText(what.substr(quote + 1), kLongestToken);
}

}  // namespace

ParsedField parseField(std::string_view text, const CardFamilies& families) {
    if (std::string error = unparsable(text); !error.empty()) {
        return {std::nullopt, std::move(error)};
    }
    json description;
    try {
        description = json::parse(text);
    } catch (const json::exception& error) {
        // Besides syntax errors, parsing throws out_of_range for a number too large to hold.
        return {std::nullopt, "malformed JSON: " + parseErrorText(error.what())};
    }
    try {
        requireObject(description, "field");
        rejectUnknownKeys(description, {"reader", "cards"}, "field");
        // Filled locally and moved out only at the end, so a failure in a later card destroys the
        // cards already built.
        Field field;
        if (description.contains("reader")) {
            field.reader = readerSettings(description["reader"]);
        }
        if (description.contains("cards")) {
            const json& cards = description["cards"];
            if (!cards.is_array()) {
                throw FieldError("cards: expected a list, got " + shown(cards));
            }
            for (std::size_t i = 0; i < cards.size(); ++i) {
                field.cards.push_back(card(cards[i], families, "cards[" + std::to_string(i) + "]"));
            }
        }
        return {std::move(field), {}};
    } catch (const FieldError& error) {
        return {std::nullopt, error.what()};
    }
}

}  // namespace rfid::sim
