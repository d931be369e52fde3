#include "cards/common/image_text.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "cards/common/image_lines.h"

namespace rfid::cards {
namespace {

constexpr std::string_view kHeader = "+Sector:";

struct SectorLines {
    std::size_t headerLine = 0;
    std::vector<ImageByte> bytes;
    int units = 0;
};

// The sector number of a header line, or -1 when it is none.
int headerSector(std::string_view line) {
    line.remove_prefix(kHeader.size());
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
        line.remove_prefix(1);
    }
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) {
        line.remove_suffix(1);
    }
    int sector = -1;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), sector);
    if (error != std::errc() || end != line.data() + line.size() || line.size() > 3) {
        return -1;
    }
    return sector;
}

}  // namespace

std::string writeTextImage(const CardImage& image) {
    std::string text;
    for (std::size_t sector = 0; sector < image.shape.sectors.size(); ++sector) {
        text += std::string(kHeader) + " " + std::to_string(sector) + "\n";
        const SectorPlace& place = image.shape.sectors[sector];
        for (int unit = place.first; unit < place.first + place.units; ++unit) {
            text += unitLine(image.unit(unit), false) + "\n";
        }
    }
    return text;
}

ImageReading readTextImage(std::string_view content, std::span<const ImageShape> shapes) {
    std::size_t most = 0;
    for (const ImageShape& shape : shapes) {
        most = std::max(most, shape.sectors.size());
    }
    if (most == 0) {
        return {std::nullopt, "no card family with sectors to read it as"};
    }
    const std::size_t unitBytes = shapes.front().unitBytes;
    std::map<int, SectorLines> sectors;
    SectorLines* current = nullptr;
    std::size_t number = 0;
    std::string error = forEachLine(content, [&](std::string_view line) -> std::string {
        ++number;
        if (isBlankLine(line)) {
            return {};
        }
        if (line.starts_with(kHeader)) {
            const int sector = headerSector(line);
            if (sector < 0 || static_cast<std::size_t>(sector) >= most) {
                return "a sector header names a sector from 0 to " + std::to_string(most - 1);
            }
            if (sectors.contains(sector)) {
                return "sector " + std::to_string(sector) + " stands twice";
            }
            current = &sectors[sector];
            current->headerLine = number;
            return {};
        }
        if (!current) {
            return "the dump starts with a sector header, \"+Sector: 0\"";
        }
        ++current->units;
        return readUnitLine(line, unitBytes, current->bytes);
    });
    if (!error.empty()) {
        return {std::nullopt, std::move(error)};
    }
    if (sectors.empty()) {
        return {std::nullopt, "holds no sector"};
    }
    const int highest = sectors.rbegin()->first;
    const auto shape = std::find_if(shapes.begin(), shapes.end(), [&](const ImageShape& s) {
        return s.unitBytes == unitBytes && static_cast<int>(s.sectors.size()) > highest;
    });
    if (shape == shapes.end()) {
        return {std::nullopt, "no card family has sector " + std::to_string(highest)};
    }
    CardImage image(*shape);
    for (const auto& [sector, lines] : sectors) {
        const SectorPlace& place = image.shape.sectors[static_cast<std::size_t>(sector)];
        if (lines.units != place.units) {
            return {std::nullopt, "line " + std::to_string(lines.headerLine) + ": sector " +
                                      std::to_string(sector) + " has " +
                                      std::to_string(lines.units) + " lines, it needs " +
                                      std::to_string(place.units)};
        }
        std::copy(
            lines.bytes.begin(), lines.bytes.end(),
            image.bytes.begin() + static_cast<std::ptrdiff_t>(place.first * image.shape.unitBytes));
    }
    return settled(std::move(image));
}

}  // namespace rfid::cards
