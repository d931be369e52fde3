#pragma once
// The saved log is a rich text document that any word processor opens. It is written in 7-bit
// ASCII only, so that its bytes mean the same whatever code page the reader assumes: every
// character outside ASCII travels as a Unicode escape.

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace rfid {

// Writes the document a line at a time through `write`, in blocks of tens of kilobytes, so that
// a log of millions of lines is saved with a small buffer. Once `write` returns false nothing
// more is written and every call returns false.
class RtfStream {
public:
    using Write = std::function<bool(std::string_view bytes)>;
    explicit RtfStream(Write write);

    // Adds one paragraph (UTF-8, without line breaks).
    bool line(std::string_view utf8);
    // Ends the document and writes what is buffered.
    bool finish();

private:
    // Appends `bytes` as they are.
    void put(std::string_view bytes);
    bool drainIfFull();

    Write write_;
    // Sized once for a full block and the widest piece of a line after it; `used_` of it hold
    // the document's next bytes.
    std::string buffer_;
    std::size_t used_ = 0;
    bool ok_ = true;
};

// The RTF document holding `lines` (UTF-8, one paragraph each, without line breaks). Bytes that
// are not valid UTF-8 become U+FFFD.
std::string rtfDocument(std::span<const std::string> lines);

}  // namespace rfid
