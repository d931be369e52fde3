#include "cli/atomic_file.h"

#include <system_error>

namespace rfid::cli {
namespace {

// As many links as the Linux kernel follows before it gives up with "too many levels".
constexpr int kMostLinks = 40;
constexpr std::size_t kLongestName = 255;

// The first unit of a character written in several: UTF-8's continuation bytes, UTF-16's low
// surrogates.
template <typename Unit>
bool continuesCharacter(Unit unit) {
    if constexpr (sizeof(Unit) == 1) {
        return (static_cast<unsigned char>(unit) & 0xC0) == 0x80;
    } else {
        return unit >= 0xDC00 && unit <= 0xDFFF;
    }
}

}  // namespace

AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : path_(std::move(other.path_)),
      target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      file_(other.file_) {
    other.file_ = -1;
    other.temporary_.clear();
}

AtomicFile::~AtomicFile() {
    discard();
}

std::optional<std::filesystem::path> followLinks(const std::filesystem::path& path) {
    std::filesystem::path at = path;
    for (int followed = 0; followed <= kMostLinks; ++followed) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(at, error))) {
            return at;
        }
        const std::filesystem::path link = std::filesystem::read_symlink(at, error);
        if (error) {
            return at;
        }
        at = link.is_absolute() ? link : at.parent_path() / link;
    }
    return std::nullopt;
}

std::filesystem::path temporaryStem(const std::filesystem::path& target, std::size_t ending) {
    using Name = std::filesystem::path::string_type;
    const Name dot(1, '.');
    Name name = target.filename().native();
    const std::size_t around = 2 * dot.size() + ending;
    if (name.size() + around > kLongestName) {
        std::size_t keep = kLongestName - around;
        while (keep > 0 && continuesCharacter(name[keep])) {
            --keep;
        }
        name.resize(keep);
    }
    return target.parent_path() / (dot + name + dot);
}

}  // namespace rfid::cli
