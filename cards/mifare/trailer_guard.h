#pragma once
// A sector trailer whose three access bytes do not carry their inverted copies locks its sector
// for good: the card refuses every later authentication there. Before a block write goes out,
// the program looks for such a trailer in what it would write.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace rfid::mifare {

// Block 3 of every 4 below block 128, block 15 of every 16 from 128.
bool isSectorTrailer(int block);

// Whether the access bytes (bytes 6 to 8 of a trailer) carry every bit beside its inverse.
bool accessBytesWellFormed(std::span<const std::uint8_t, 3> access);

// The trailer blocks that the write command text (command byte 21 and its data, as a block
// write's builder makes it) would give malformed access bytes, read as the reader reads the
// bytes: mode, count, start block, six key bytes, then 16 bytes a block. Blocks whose data
// the command does not hold in full are not written by the reader and are not named.
std::vector<int> trailersLockedByWrite(std::string_view writeCommand);

}  // namespace rfid::mifare
