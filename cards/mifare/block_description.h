#pragma once
// The words shown beside a block: what a dump prints next to each block it read, and what
// decode prints for a typed one. Block numbers are written in hex, as the page's block lists
// and rfidctl's --start take them.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rfid::mifare {

using BlockBytes = std::span<const std::uint8_t, 16>;

// Where a trailer's sector lies, to name its groups by block number.
struct SectorPlace {
    int firstBlock = 0;
    int blocks = 4;
};

// A trailer: the first line tells whether its access bytes are well formed, the lines after it
// why not, or else the rights of each run of data groups that share a code and the trailer's
// own. Without a place the groups are named by their position in a sector of either size.
std::vector<std::string> trailerWords(BlockBytes trailer, std::optional<SectorPlace> place);

// The same words for the three access bytes alone, with the general-purpose byte when given.
std::vector<std::string> accessWords(std::span<const std::uint8_t, 3> access,
                                     std::optional<std::uint8_t> generalPurpose,
                                     std::optional<SectorPlace> place);

// Block 0: "manufacturer block: UID 3E 5A 91 C7, BCC 41 (matches), SAK 08, ATQA 04 00", or for
// a 7-byte UID "manufacturer block: UID 04 51 6B 72 3B 4D 80 (7 bytes, no BCC), SAK 08, ATQA
// 44 00".
std::string manufacturerBlockWords(BlockBytes block);

// A data block in the value format: its value and address; empty for any other block.
std::string dataBlockWords(BlockBytes block);

}  // namespace rfid::mifare
