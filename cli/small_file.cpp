#include "cli/small_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "link/utf8_path.h"

namespace rfid::cli {

SmallFile readSmallFile(const std::string& path, std::size_t most) {
    std::ifstream file(pathFromUtf8(path), std::ios::binary);
    if (!file) {
        return {std::nullopt, "cannot read " + path + ": " + std::strerror(errno)};
    }
    std::string content(most + 1, '\0');
    file.read(content.data(), static_cast<std::streamsize>(content.size()));
    if (file.bad()) {
        return {std::nullopt, "cannot read " + path};
    }
    content.resize(static_cast<std::size_t>(file.gcount()));
    return {std::move(content), {}};
}

}  // namespace rfid::cli
