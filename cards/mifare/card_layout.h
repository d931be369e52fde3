#pragma once
// Where blocks and sectors lie on a Mifare S50 (1 KB: 16 sectors of 4 blocks) and S70 (4 KB: 32
// sectors of 4 blocks, then 8 of 16). The last block of every sector is its trailer; block 0 is
// the manufacturer block.

#include <cstddef>
#include <string>

namespace rfid::mifare {

enum class CardSize { S50, S70 };

inline constexpr int kBlockBytes = 16;
// The reader reads or writes at most this many blocks with one command.
inline constexpr int kMostBlocksPerCommand = 4;

// A sector trailer: key A, the three access bytes, the general-purpose byte, key B.
inline constexpr std::size_t kKeyAStart = 0;
inline constexpr std::size_t kAccessBytesStart = 6;
inline constexpr std::size_t kAccessBytes = 3;
inline constexpr std::size_t kGeneralPurposeByte = 9;
inline constexpr std::size_t kKeyBStart = 10;

int blockCount(CardSize size);   // 64 or 256
int sectorCount(CardSize size);  // 16 or 40
// The bytes of a whole-card dump: 1024 or 4096.
std::size_t imageBytes(CardSize size);
// "S50 (1 KB)" or "S70 (4 KB)".
const char* sizeName(CardSize size);

int sectorOf(int block);
int firstBlockOf(int sector);
int blocksInSector(int sector);  // 4 below sector 32, 16 from there
int trailerOf(int sector);

// What a card smaller than the work lacks, from sector `first` to `last`, found at `block`:
// "sectors 10-27 are not on this card: block 40 does not exist", or "sector 27 is ...".
std::string missingSectorsText(int first, int last, int block);

}  // namespace rfid::mifare
