#pragma once
// A whole card's memory in the common binary dump layout: every block's 16 bytes in block
// order, 1024 bytes for an S50 and 4096 for an S70, nothing else.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cards/mifare/card_layout.h"

namespace rfid::mifare {

struct ImageReading;

class CardImage {
public:
    // Every byte zero.
    explicit CardImage(CardSize size);

    CardSize size() const { return size_; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

    // `block` lies on the card: 0 to blockCount(size()) - 1.
    std::span<const std::uint8_t, 16> block(int block) const;
    std::span<std::uint8_t, 16> block(int block);

private:
    friend ImageReading readCardImage(std::span<const std::uint8_t> bytes);

    CardSize size_;
    std::vector<std::uint8_t> bytes_;
};

struct ImageReading {
    std::optional<CardImage> image;
    std::string error;  // set when the bytes are no dump; names their count, quotes none
};

// The size tells the card: exactly 1024 or 4096 bytes, or an error.
ImageReading readCardImage(std::span<const std::uint8_t> bytes);

}  // namespace rfid::mifare
