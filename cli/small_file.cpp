#include "cli/small_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "link/utf8_path.h"

namespace rfid::cli {

SmallFile readSmallFile(const std::string& path, std::size_t most) {
    // A folder opens as a file on some systems and fails only when read, with no reason given.
    std::error_code ignored;
    if (std::filesystem::is_directory(pathFromUtf8(path), ignored)) {
        return {std::nullopt, "cannot read " + path + ": it is a folder"};
    }
    errno = 0;
    std::ifstream file(pathFromUtf8(path), std::ios::binary);
    if (!file) {
        return {std::nullopt, "cannot read " + path + ": " + std::strerror(errno)};
    }
    std::string content(most + 1, '\0');
    errno = 0;
    file.read(content.data(), static_cast<std::streamsize>(content.size()));
    if (file.bad()) {
        return {std::nullopt,
                "cannot read " + path + ": " + std::strerror(errno != 0 ? errno : EIO)};
    }
    content.resize(static_cast<std::size_t>(file.gcount()));
    return {std::move(content), {}};
}

}  // namespace rfid::cli
