#include "link/utf8_path.h"

#ifdef _WIN32
#include "link/wide_text.h"
#endif

namespace rfid {

#ifdef _WIN32

std::filesystem::path pathFromUtf8(std::string_view text) {
    return wideFromUtf8(text);
}

std::string utf8FromPath(const std::filesystem::path& path) {
    return utf8FromWide(path.native());
}

#else

// Linux file names are bytes: a name that is no valid UTF-8 still opens its file.
std::filesystem::path pathFromUtf8(std::string_view text) {
    return std::string(text);
}

std::string utf8FromPath(const std::filesystem::path& path) {
    return path.native();
}

#endif

}  // namespace rfid
