#include "app/console_text.h"

#include <iconv.h>

#include <cerrno>

#include "link/utf8_validity.h"

namespace rfid {

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// One conversion descriptor per call: opening one costs microseconds, and console files are
// small and read rarely.
class Converter {
public:
    Converter(const char* to, const char* from) : descriptor_(iconv_open(to, from)) {}
    ~Converter() {
        if (available()) {
            iconv_close(descriptor_);
        }
    }
    // A C library built without its converters has none.
    bool available() const { return descriptor_ != reinterpret_cast<iconv_t>(-1); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts `input`; at a sequence the converter refuses, calls `onInvalid(out)` and skips one
    // input byte. The converter must be available.
    template <typename OnInvalid>
    std::string convert(std::string_view input, OnInvalid onInvalid) {
        std::string out;
        out.reserve(input.size() * 3 / 2 + 4);
        char buffer[4096];
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        while (inLeft > 0) {
            char* next = buffer;
            std::size_t room = sizeof buffer;
            const std::size_t done = iconv(descriptor_, &in, &inLeft, &next, &room);
            out.append(buffer, static_cast<std::size_t>(next - buffer));
            if (done != static_cast<std::size_t>(-1) || errno == E2BIG) {
                continue;
            }
            // EILSEQ, or EINVAL for a sequence cut off by the end of the input.
            onInvalid(out);
            ++in;
            --inLeft;
            iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    iconv_t descriptor_;
};

}  // namespace

ConsoleText decodeConsoleFile(std::string_view bytes) {
    if (isValidUtf8(bytes)) {
        return {std::string(bytes), ConsoleEncoding::Utf8};
    }
    const auto replace = [](std::string& out) { out += kReplacementCharacter; };
    Converter fromGb18030("UTF-8", "GB18030");
    if (!fromGb18030.available()) {
        // Read as UTF-8 as far as it goes; it is then saved as UTF-8.
        Converter fromUtf8("UTF-8", "UTF-8");
        return {fromUtf8.available() ? fromUtf8.convert(bytes, replace) : std::string(),
                ConsoleEncoding::Utf8};
    }
    return {fromGb18030.convert(bytes, replace), ConsoleEncoding::Gb18030};
}

std::string encodeConsoleFile(std::string_view utf8, ConsoleEncoding encoding) {
    if (encoding == ConsoleEncoding::Utf8) {
        return std::string(utf8);
    }
    Converter toGb18030("GB18030", "UTF-8");
    if (!toGb18030.available()) {
        return std::string(utf8);
    }
    return toGb18030.convert(utf8, [](std::string&) {});
}

}  // namespace rfid
