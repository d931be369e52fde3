#pragma once
// The reader's keyboard output: which number format it types for a card and the four
// additions around the number. The setting is the first five bytes of the reader's eight-byte
// machine serial number, written with command 82 and read back with command 83.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "link/operation.h"

namespace rfid {

struct FormatCode {
    std::string_view code;         // as sent; RadioButton7's "0d" keeps its lower-case d
    std::string_view radioButton;  // object name of the radio button choosing it
    std::string_view caption;      // the radio button's caption
    std::string_view readName;     // the name the read report prints for the code
};

// In the order the radio buttons are shown; the first entry is checked at start.
const std::array<FormatCode, 13>& formatCodes();

// One addition around the typed number, with its check box and how a read reports it.
struct FormatAddition {
    std::string_view checkBox;
    std::string_view caption;
    std::string_view onText;
    std::string_view offText;
};

// In the order of their bytes in the block: semicolon, question mark, comma, carriage return.
const std::array<FormatAddition, 4>& formatAdditions();

struct OutputFormat {
    std::string code = "0F";
    bool semicolon = false, question = false, comma = false, carriageReturn = false;
};

// Command 82 with the code, the four flags (01 on, 00 off) and three zero bytes; 300 ms.
Operation writeOutputFormat(const OutputFormat& format);

// Command 83; 300 ms; a success reports the format name and the four additions.
Operation readOutputFormat();

// The success lines of a read: the reply's format code names the format ("" for a code
// outside the table) and every addition byte other than 00 counts as on.
std::vector<std::string> outputFormatReport(std::string_view reply, std::string_view stamp);

}  // namespace rfid
