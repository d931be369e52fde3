// The saved log's RTF writer on any lines, valid UTF-8 or not: the document is 7-bit ASCII,
// its groups balance, and reading it back gives every valid line unchanged.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/saving/rtf_document.h"
#include "fuzz/fuzz_check.h"
#include "link/utf8_validity.h"
#include "log_view/rtf_text.h"

namespace {

// Braces outside escapes open and close groups; the whole document is one group.
void checkGroups(std::string_view document) {
    int depth = 0;
    for (std::size_t i = 0; i < document.size(); ++i) {
        const char c = document[i];
        if (c == '\\') {
            FUZZ_CHECK(i + 1 < document.size());
            ++i;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}') {
            --depth;
            FUZZ_CHECK(depth > 0 || i + 1 == document.size());
        }
    }
    FUZZ_CHECK(depth == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One line per line break of the input; the log holds no breaks inside a line.
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            lines.emplace_back();
        } else {
            lines.back() += static_cast<char>(data[i]);
        }
    }
    const std::string document = rfid::rtfDocument(lines);
    for (char c : document) {
        FUZZ_CHECK(static_cast<unsigned char>(c) < 0x80);
    }
    checkGroups(document);

    const std::size_t bodyStart = document.find("\\pard");
    FUZZ_CHECK(bodyStart != std::string::npos && document.back() == '}');
    const auto read = rtf_text::bodyLines(
        std::string_view(document).substr(bodyStart + 5, document.size() - bodyStart - 6));
    FUZZ_CHECK(read.has_value());
    FUZZ_CHECK(read->size() == lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (rfid::isValidUtf8(lines[i])) {
            FUZZ_CHECK((*read)[i] == lines[i]);
        }
    }
    return 0;
}
