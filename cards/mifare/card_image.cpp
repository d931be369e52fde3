#include "cards/mifare/card_image.h"

#include <algorithm>

namespace rfid::mifare {
namespace {

std::size_t offset(int block) {
    return static_cast<std::size_t>(block) * kBlockBytes;
}

}  // namespace

CardImage::CardImage(CardSize size) : size_(size), bytes_(imageBytes(size), 0) {}

std::span<const std::uint8_t, 16> CardImage::block(int block) const {
    return std::span<const std::uint8_t, 16>(bytes_.data() + offset(block), kBlockBytes);
}

std::span<std::uint8_t, 16> CardImage::block(int block) {
    return std::span<std::uint8_t, 16>(bytes_.data() + offset(block), kBlockBytes);
}

ImageReading readCardImage(std::span<const std::uint8_t> bytes) {
    for (const CardSize size : {CardSize::S50, CardSize::S70}) {
        if (bytes.size() == imageBytes(size)) {
            CardImage image(size);
            std::copy(bytes.begin(), bytes.end(), image.bytes_.begin());
            return {std::move(image), {}};
        }
    }
    return {std::nullopt, "holds " + std::to_string(bytes.size()) +
                              " bytes; a dump is exactly 1024 (S50, 1 KB) or 4096 (S70, 4 KB)"};
}

}  // namespace rfid::mifare
