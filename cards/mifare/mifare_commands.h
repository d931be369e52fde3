#pragma once
// Mifare S50/S70 card commands: read and write 16-byte blocks, initialise, decrement and
// increment a value block, read the card number, halt (the ISO14443-A one). Every field goes out
// exactly as typed; the frame builder keeps its hex digits, and the reader judges what it receives.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "cards/common/iso14443a_halt.h"
#include "link/operation.h"

namespace rfid::mifare {

// What the page's fields hold at start.
inline constexpr std::string_view kDefaultKey = "FF FF FF FF FF FF";
inline constexpr std::string_view kDefaultReadStart = "10";
inline constexpr std::string_view kDefaultReadCount = "04";
inline constexpr std::string_view kDefaultWriteStart = "10";
inline constexpr std::string_view kDefaultWriteCount = "01";
inline constexpr std::string_view kDefaultWriteData =
    "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF";
inline constexpr std::string_view kDefaultSector = "01";
inline constexpr std::string_view kDefaultInitialValue = "00 88 00 00";
inline constexpr std::string_view kDefaultValueChange = "00 20 00 00";

// The key lists' presets: the public key A of the application directory sector, a fixed
// preset, and the transport key the cards are delivered with.
inline constexpr std::array<std::string_view, 3> kKeyPresets = {
    "A0 A1 A2 A3 A4 A5", "5C 2E 91 7D 36 E4", "FF FF FF FF FF FF"};
// The block counts a command may name.
inline constexpr std::array<std::string_view, 4> kBlockCounts = {"01", "02", "03", "04"};

// "00" to "3f": the start-block lists' entries.
std::vector<std::string> startBlockEntries();

// The two choices every block and value command carries in its mode byte.
struct CardAccess {
    bool all = false;   // "All": halted cards answer too (bit 0); "Idle" otherwise
    bool keyB = false;  // "Key B" authenticates (bit 1); "Key A" otherwise
};

// "00" for Idle with key A, "01" All with key A, "02" Idle with key B, "03" All with key B.
std::string modeByte(const CardAccess& access);

struct BlockRead {
    CardAccess access;
    std::string count{kDefaultReadCount};
    std::string start{kDefaultReadStart};
    std::string key{kDefaultKey};
};

struct BlockWrite {
    CardAccess access;
    std::string count{kDefaultWriteCount};
    std::string start{kDefaultWriteStart};
    std::string key{kDefaultKey};
    std::string data{kDefaultWriteData};  // 16 bytes for each block
};

// Initialise, decrement and increment name a sector; the reader works on its value block.
struct ValueChange {
    CardAccess access;
    std::string sector{kDefaultSector};
    std::string key{kDefaultKey};
    std::string value;  // 4 bytes, sent in the order typed
};

struct CardNumberRead {
    bool all = false;   // request code 52 (WUPA) instead of 26 (REQA)
    bool halt = false;  // halt flag 01: the reader halts the card after reading it
};

// Command 20: mode, count, start block, key (count before start). 500 ms.
Operation readBlocks(const BlockRead& read);
// Command 21: mode, count, start block, key, data. 500 ms.
Operation writeBlocks(const BlockWrite& write);
// Command 22: mode, sector, key, initial value. 500 ms.
Operation initialiseValue(const ValueChange& change);
// Command 23: mode, sector, key, value. 500 ms.
Operation decrementValue(const ValueChange& change);
// Command 24: mode, sector, key, value. 500 ms.
Operation incrementValue(const ValueChange& change);
// Command 25: request code, halt flag. 300 ms.
Operation readCardNumber(const CardNumberRead& read);
// Command 06, shared by every ISO14443-A family.
using cards::haltCard;

// The success lines. Fields are taken by position: a short reply gives short or empty fields.
// The card number is reply data bytes 0-3, block data runs from byte 4 to the check byte.
std::vector<std::string> readBlocksReport(std::string_view reply, std::string_view stamp);
std::vector<std::string> writeBlocksReport(std::string_view reply, std::string_view stamp);
std::vector<std::string> initialiseValueReport(std::string_view reply, std::string_view stamp);
// Decrement and increment: the card number, then the remaining value, bytes 4-7.
std::vector<std::string> valueChangeReport(std::string_view reply, std::string_view stamp);
// Byte 0 counts the cards (00 one, 01 several, anything else: no count line), 1-4 the number.
std::vector<std::string> cardNumberReport(std::string_view reply, std::string_view stamp);

// The same fields by name, for scripts: the card number of a write or initialisation; the card
// number and data of a read; the card number, the remaining value's bytes and the value as a
// signed number; the card number command's number, whole UID and "one" or "several" cards.
std::vector<ReplyField> cardNumberFields(std::string_view reply);
std::vector<ReplyField> readBlocksFields(std::string_view reply);
std::vector<ReplyField> valueChangeFields(std::string_view reply);
std::vector<ReplyField> cardNumberReadFields(std::string_view reply);

}  // namespace rfid::mifare
