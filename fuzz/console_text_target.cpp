// The raw console's file reader on any bytes: the text it gives is UTF-8, and saving it back in
// the encoding it was read in gives the same bytes whenever every byte was part of a character.

#include <cstdint>
#include <string_view>

#include "app/console_text.h"
#include "fuzz/fuzz_check.h"
#include "link/utf8_validity.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const rfid::ConsoleText text = rfid::decodeConsoleFile(bytes);
    FUZZ_CHECK(rfid::isValidUtf8(text.utf8));
    const bool replaced = text.utf8.find("\xEF\xBF\xBD") != std::string::npos;
    if (text.encoding == rfid::ConsoleEncoding::Utf8 || !replaced) {
        FUZZ_CHECK(rfid::encodeConsoleFile(text.utf8, text.encoding) == bytes);
    }
    return 0;
}
