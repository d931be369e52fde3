#pragma once
// ISO15693 tag commands through the reader: inventory (10), read (11), write (12) and lock (13)
// blocks, select (15), write and lock AFI (17, 18) and DSFID (19, 1A), system information (1B)
// and block security status (1C). Every row's text boxes go out exactly as typed; the frame
// builder keeps their hex digits. Where the UID goes is the UID rule's (uid_rule.h).

#include <string>
#include <string_view>
#include <vector>

#include "cards/iso15693/uid_rule.h"
#include "link/operation.h"

namespace rfid::iso15693 {

// The rows' start values.
struct BlockRead {
    std::string mode{kModePhilips};
    std::string start{"01"};
    std::string count{"05"};
    std::string uid;
};

struct BlockWrite {
    std::string mode{kModeTi};
    std::string start{"05"};
    std::string count{"01"};
    std::string data{"11 22 33 44"};
    std::string uid;
};

struct BlockLock {
    std::string mode{kModePhilips};
    std::string block{"05"};
};

struct CardSelect {
    std::string mode{kModeUid};
    std::string uid;
};

struct ByteWrite {  // AFI or DSFID
    std::string mode{kModePhilips};
    std::string value;
    std::string uid;
};
inline constexpr std::string_view kDefaultAfi = "06";
inline constexpr std::string_view kDefaultDsfid = "08";

struct Addressed {  // lock AFI, lock DSFID, system information
    std::string mode{kModePhilips};
    std::string uid;
};

struct SecurityRead {
    std::string mode{kModePhilips};
    std::string start{"00"};
    std::string count{"05"};
    std::string uid;
};

// Command 10 with the fixed 06 00 00: 1000 ms. Every other operation waits 500 ms.
Operation inventory();
Operation readBlocks(const BlockRead& read);
Operation writeBlocks(const BlockWrite& write);
Operation lockBlock(const BlockLock& lock);
Operation selectCard(const CardSelect& select);
Operation writeAfi(const ByteWrite& write);
Operation lockAfi(const Addressed& lock);
Operation writeDsfid(const ByteWrite& write);
Operation lockDsfid(const Addressed& lock);
Operation systemInformation(const Addressed& info);
Operation securityStatus(const SecurityRead& read);

// The dump's read of `count` blocks from `start` on the tag whose UID is `uid` (hex, as the air
// carries it: least significant byte first), each block's security byte (01 locked) before its
// data. Its flag byte, 62 (the Address and Option flags), is none that the page's lists give.
Operation readBlocksWithSecurity(int start, int count, std::string_view uid);

// The card lines of an inventory reply: one per whole 20-digit record after the count byte,
// whatever the count byte says, each the record's UID byte-reversed with a blank after every
// byte. Empty when the record data holds no whole record.
std::vector<std::string> inventoryUids(std::string_view reply);

// Inventory whose success lines are the UIDs alone, one a line, compact and E0 first, for a
// script to loop over; its other outcomes report as every operation's do.
Operation inventoryUidList();

// The success lines. Fields stand at fixed positions: a short reply gives short or empty
// fields, never an error.
std::vector<std::string> inventoryReport(std::string_view reply, std::string_view stamp);
std::vector<std::string> readBlocksReport(std::string_view reply, std::string_view stamp);
std::vector<std::string> writeBlocksReport(std::string_view reply, std::string_view stamp);
std::vector<std::string> lockBlockReport(std::string_view reply, std::string_view stamp);
std::vector<std::string> selectCardReport(std::string_view reply, std::string_view stamp);
std::vector<std::string> writeAfiReport(std::string_view reply, std::string_view stamp);
std::vector<std::string> lockAfiReport(std::string_view reply, std::string_view stamp);
std::vector<std::string> writeDsfidReport(std::string_view reply, std::string_view stamp);
std::vector<std::string> lockDsfidReport(std::string_view reply, std::string_view stamp);
std::vector<std::string> systemInformationReport(std::string_view reply, std::string_view stamp);
std::vector<std::string> securityStatusReport(std::string_view reply, std::string_view stamp);
// The same fields by name, for scripts: the inventory's count and UIDs (display order, up to
// the first record that is not hex text), the flags and data of a read or security status, the
// six fields of the system information.
std::vector<ReplyField> inventoryFields(std::string_view reply);
std::vector<ReplyField> readBlocksFields(std::string_view reply);
std::vector<ReplyField> securityStatusFields(std::string_view reply);
std::vector<ReplyField> systemInformationFields(std::string_view reply);

}  // namespace rfid::iso15693
