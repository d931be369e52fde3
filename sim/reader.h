#pragma once
// The simulated reader: answers well-formed frames that carry its address, handles its own
// system commands and passes every other command to the cards in its field.

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "sim/card_model.h"
#include "sim/reader_settings.h"

namespace rfid::sim {

// Error codes the reader itself gives.
inline constexpr std::uint8_t kCodeOutOfRange = 0x10;
inline constexpr std::uint8_t kCodeBadFormat = 0x85;
inline constexpr std::uint8_t kCodeUnknownCommand = 0x8F;

class Reader {
public:
    Reader() = default;
    Reader(ReaderSettings settings, std::vector<std::unique_ptr<CardModel>> cards);

    // The reply frame to `frame`, or nothing when the frame is damaged or meant for another
    // address, as a real reader discards noise.
    std::optional<Bytes> exchange(std::span<const std::uint8_t> frame);

    // Whether the reader would answer `frame` at all.
    bool accepts(std::span<const std::uint8_t> frame) const;

    const ReaderSettings& settings() const { return settings_; }

private:
    CardReply execute(std::uint8_t command, std::span<const std::uint8_t> data);
    CardReply offerToCards(std::uint8_t command, std::span<const std::uint8_t> data);

    ReaderSettings settings_;
    std::vector<std::unique_ptr<CardModel>> cards_;
};

}  // namespace rfid::sim
