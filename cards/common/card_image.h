#pragma once
// A card's memory as a dump found it, knowing what it does not know: each byte known or not,
// the UID once a card answered, and, for a family with sectors, the keys each sector was opened
// with and whether it was read. Every family's dump fills one and every restore writes from one,
// so that nothing unknown is ever written to a card.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rfid::cards {

using SectorKey = std::array<std::uint8_t, 6>;
using ImageByte = std::optional<std::uint8_t>;

struct SectorPlace {
    int first = 0;  // unit
    int units = 0;

    bool operator==(const SectorPlace&) const = default;
};

// What a family's image looks like. The family gives its shapes; the file formats know none.
struct ImageShape {
    std::string family;  // as field files and image files name it: "mifare-s50"
    std::string label;   // as errors name it: "S50, 1 KB"
    std::string unit;    // "block" or "page"
    std::size_t unitBytes = 0;
    int units = 0;
    // A family with sectors: where each lies; the last unit of each is its trailer, holding the
    // sector's keys at these offsets. Empty for a family without sectors.
    std::vector<SectorPlace> sectors;
    std::size_t keyAStart = 0;
    std::size_t keyBStart = 0;

    bool operator==(const ImageShape&) const = default;
};

struct SectorFacts {
    std::optional<SectorKey> keyA;  // found by the dump, or unknown
    std::optional<SectorKey> keyB;
    bool read = false;  // some unit of the sector was read

    bool operator==(const SectorFacts&) const = default;
};

// What a tag keeps beside its blocks (ISO15693): each block's lock mark, its AFI and DSFID with
// their lock states, its IC reference. Every field is unknown until a dump reads it; a family
// without them leaves them so.
struct TagFacts {
    std::vector<std::optional<bool>> lockedUnits;  // per unit once read; empty when not read
    std::optional<std::uint8_t> afi;
    std::optional<bool> afiLocked;
    std::optional<std::uint8_t> dsfid;
    std::optional<bool> dsfidLocked;
    std::optional<std::uint8_t> icReference;

    bool operator==(const TagFacts&) const = default;
};

struct CardImage {
    // Every byte unknown, no sector read.
    explicit CardImage(ImageShape imageShape);

    std::span<const ImageByte> unit(int n) const;
    std::span<ImageByte> unit(int n);
    // Whether every byte of unit `n` is known.
    bool known(int n) const;
    // Unit `n`'s bytes, unknown ones as zeros.
    std::vector<std::uint8_t> unitBytes(int n) const;
    // Which sector unit `n` lies in; -1 for a family without sectors.
    int sectorOf(int n) const;
    int trailerOf(int sector) const;

    ImageShape shape;
    std::vector<std::uint8_t> uid;  // empty when unknown
    std::vector<ImageByte> bytes;   // shape.units * shape.unitBytes
    std::vector<SectorFacts> sectors;
    std::string dumpedAt;  // UTC, "2026-12-15T22:47:06Z"; empty when unknown
    std::string reader;    // the reader library that made the dump; empty when unknown
    TagFacts tag;

    bool operator==(const CardImage&) const = default;
};

// An image read from a file, or why the file holds none: "line 3: reason", quoting nothing of
// the file.
struct ImageReading {
    std::optional<CardImage> image;
    std::string error;
};

// The key at `start` of a sector's trailer, when all six bytes are known.
std::optional<SectorKey> trailerKey(const CardImage& image, int sector, std::size_t start);

// Brings the sectors' facts and their trailers' key bytes into line after a file was read: a
// key known on one side only is copied to the other, and a sector with a known unit was read.
// Returns why not, when a key and the trailer's bytes disagree ("sector 2: key A differs from
// its trailer's bytes").
std::string settleSectors(CardImage& image);

// The image once its sectors are settled, or the reason they cannot be.
ImageReading settled(CardImage image);

}  // namespace rfid::cards
