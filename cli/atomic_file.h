#pragma once
// A file written whole or not at all: the bytes go into a temporary file beside the target,
// which replaces the target by a rename only once everything is written and flushed. A target
// that cannot be written is found out when the temporary file is made, before any work.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace rfid::cli {

class AtomicFile {
public:
    // Makes the temporary file in the target's folder; nullopt and `error` when it cannot.
    static std::optional<AtomicFile> open(const std::string& path, std::string& error);

    AtomicFile(AtomicFile&& other) noexcept;
    AtomicFile& operator=(AtomicFile&&) = delete;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    // Removes the temporary file unless committed.
    ~AtomicFile();

    // Writes `bytes`, flushes them to the disk and renames the temporary file over the target.
    // Returns the error text, empty on success; on an error the target is left as it was.
    std::string commit(std::span<const std::uint8_t> bytes);

    const std::string& path() const { return path_; }

private:
    AtomicFile(std::string path, std::filesystem::path temporary, std::intptr_t file)
        : path_(std::move(path)), temporary_(std::move(temporary)), file_(file) {}
    // Closes and removes the temporary file. It, open() and commit() are written once per
    // system (atomic_file_posix.cpp, atomic_file_windows.cpp).
    void discard();

    std::string path_;
    std::filesystem::path temporary_;  // empty once renamed or removed
    std::intptr_t file_ = -1;  // the temporary file, open: a descriptor or a HANDLE; -1 when closed
};

}  // namespace rfid::cli
