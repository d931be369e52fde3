#include "cards/common/card_image.h"

#include <algorithm>

namespace rfid::cards {

CardImage::CardImage(ImageShape imageShape)
    : shape(std::move(imageShape)),
      bytes(shape.unitBytes * static_cast<std::size_t>(shape.units)),
      sectors(shape.sectors.size()) {}

std::span<const ImageByte> CardImage::unit(int n) const {
    return std::span(bytes).subspan(static_cast<std::size_t>(n) * shape.unitBytes, shape.unitBytes);
}

std::span<ImageByte> CardImage::unit(int n) {
    return std::span(bytes).subspan(static_cast<std::size_t>(n) * shape.unitBytes, shape.unitBytes);
}

bool CardImage::known(int n) const {
    const auto bytesOfUnit = unit(n);
    return std::all_of(bytesOfUnit.begin(), bytesOfUnit.end(),
                       [](const ImageByte& byte) { return byte.has_value(); });
}

std::vector<std::uint8_t> CardImage::unitBytes(int n) const {
    std::vector<std::uint8_t> out;
    for (const ImageByte& byte : unit(n)) {
        out.push_back(byte.value_or(0));
    }
    return out;
}

int CardImage::sectorOf(int n) const {
    for (std::size_t i = 0; i < shape.sectors.size(); ++i) {
        const SectorPlace& place = shape.sectors[i];
        if (n >= place.first && n < place.first + place.units) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int CardImage::trailerOf(int sector) const {
    const SectorPlace& place = shape.sectors[static_cast<std::size_t>(sector)];
    return place.first + place.units - 1;
}

std::optional<SectorKey> trailerKey(const CardImage& image, int sector, std::size_t start) {
    const auto trailer = image.unit(image.trailerOf(sector)).subspan(start, SectorKey().size());
    SectorKey key{};
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (!trailer[i]) {
            return std::nullopt;
        }
        key[i] = *trailer[i];
    }
    return key;
}

namespace {

// Returns false when both sides are known and differ.
bool settleKey(CardImage& image, int sector, std::size_t start, std::optional<SectorKey>& key) {
    const std::optional<SectorKey> inTrailer = trailerKey(image, sector, start);
    if (key && inTrailer) {
        return *key == *inTrailer;
    }
    if (inTrailer) {
        key = inTrailer;
    } else if (key) {
        const auto trailer = image.unit(image.trailerOf(sector)).subspan(start, key->size());
        std::copy(key->begin(), key->end(), trailer.begin());
    }
    return true;
}

}  // namespace

std::string settleSectors(CardImage& image) {
    for (std::size_t i = 0; i < image.sectors.size(); ++i) {
        const int sector = static_cast<int>(i);
        SectorFacts& facts = image.sectors[i];
        const SectorPlace& place = image.shape.sectors[i];
        for (int unit = place.first; unit < place.first + place.units && !facts.read; ++unit) {
            const auto bytes = image.unit(unit);
            facts.read = std::any_of(bytes.begin(), bytes.end(),
                                     [](const ImageByte& byte) { return byte.has_value(); });
        }
        if (!settleKey(image, sector, image.shape.keyAStart, facts.keyA)) {
            return "sector " + std::to_string(sector) + ": key A differs from its trailer's bytes";
        }
        if (!settleKey(image, sector, image.shape.keyBStart, facts.keyB)) {
            return "sector " + std::to_string(sector) + ": key B differs from its trailer's bytes";
        }
    }
    return {};
}

ImageReading settled(CardImage image) {
    std::string error = settleSectors(image);
    if (!error.empty()) {
        return {std::nullopt, std::move(error)};
    }
    return {std::move(image), {}};
}

}  // namespace rfid::cards
