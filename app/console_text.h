#pragma once
// The raw console's files are plain text, written by this program in UTF-8 and by older tools in
// GB18030 (GBK's superset). A file is read as UTF-8 when its bytes are valid UTF-8, as GB18030
// otherwise, and saved back in the encoding it was read in, so that loading and saving a file
// changes none of its bytes.

#include <string>
#include <string_view>

namespace rfid {

enum class ConsoleEncoding { Utf8, Gb18030 };

struct ConsoleText {
    std::string utf8;
    ConsoleEncoding encoding = ConsoleEncoding::Utf8;
};

// Bytes that are neither UTF-8 nor GB18030 become U+FFFD, one per byte that starts no character.
ConsoleText decodeConsoleFile(std::string_view bytes);

// `utf8` is expected to be valid UTF-8 (as text taken from a widget always is). GB18030 encodes
// every Unicode character, so nothing is lost; a byte that is no UTF-8 is skipped.
std::string encodeConsoleFile(std::string_view utf8, ConsoleEncoding encoding);

}  // namespace rfid
