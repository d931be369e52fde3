#pragma once
// Ultralight card commands: read the 7-byte serial number, read the 16 bytes from a page on,
// write one 4-byte page, halt (the ISO14443-A one). The page number comes from a list of
// decimal texts and goes out as one hex byte; the data goes out exactly as typed, and the
// frame builder keeps its hex digits.

#include <string>
#include <string_view>
#include <vector>

#include "cards/common/iso14443a_halt.h"
#include "link/operation.h"

namespace rfid::ultralight {

// What the page's controls hold at start.
inline constexpr std::string_view kDefaultReadPage = "00";
inline constexpr std::string_view kDefaultWritePage = "04";
inline constexpr std::string_view kDefaultWriteData = "00 00 00 00";

// "00" to "15": the page lists' entries.
std::vector<std::string> pageEntries();

// "00" for Idle, "01" for All (halted cards answer too).
std::string modeByte(bool all);

// A page list's decimal text as one byte of two upper-case hex digits: "10" becomes "0A".
// The lists hold "00" to "15" only; other text (typed into `rfidctl`) is the caller's to check.
std::string pageByte(std::string_view decimal);

struct PageRead {
    bool all = false;
    std::string page{kDefaultReadPage};  // decimal
};

struct PageWrite {
    bool all = false;
    std::string page{kDefaultWritePage};  // decimal
    std::string data{kDefaultWriteData};  // 4 bytes
};

// Command E3: mode. 300 ms.
Operation readSerialNumber(bool all);
// Command E0: mode, page. 800 ms.
Operation readPages(const PageRead& read);
// Command E1: mode, the constant byte 01, page, data. 500 ms.
Operation writePage(const PageWrite& write);
// Command 06, shared by every ISO14443-A family.
using cards::haltCard;

// The success lines. Fields are taken by position: a short reply gives short or empty fields.
// The serial number is reply data bytes 0-6, except after a page read, which puts the 16 data
// bytes first and the serial number at bytes 16-22.
std::vector<std::string> serialNumberReport(std::string_view reply, std::string_view stamp);
std::vector<std::string> readPagesReport(std::string_view reply, std::string_view stamp);
std::vector<std::string> writePageReport(std::string_view reply, std::string_view stamp);
// The same fields by name, for scripts: the card number of the serial read and the write; the
// data and card number of a read.
std::vector<ReplyField> cardNumberFields(std::string_view reply);
std::vector<ReplyField> readPagesFields(std::string_view reply);

}  // namespace rfid::ultralight
