#pragma once
// A card lying in the reader's field. The reader handles its own commands and offers every
// other command to the cards in turn; the first card whose family knows the command answers.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace rfid::sim {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint8_t kStatusOk = 0x00;
inline constexpr std::uint8_t kStatusFailed = 0x01;

// Status byte and the data after it, as the reply frame carries them.
struct CardReply {
    std::uint8_t status = kStatusOk;
    Bytes data;
};

class CardModel {
public:
    virtual ~CardModel() = default;

    // The family name the field description uses for this kind of card.
    virtual std::string_view family() const = 0;

    // The reply to `command` with `data`, or nothing when the command is not of this family.
    virtual std::optional<CardReply> answer(std::uint8_t command,
                                            std::span<const std::uint8_t> data) = 0;
};

}  // namespace rfid::sim
