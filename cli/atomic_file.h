#pragma once
// A file written whole or not at all: the bytes go into a temporary file beside the target,
// which replaces the target by a rename only once everything is written and flushed. A target
// that cannot be written is found out when the file is opened, before any work.
//
// What is replaced is the file the name leads to: a symbolic link is followed, and what it
// points to is replaced. A target that is no regular file (a device, a FIFO, standard output)
// is written straight through instead: renaming over it would put a file in its place.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace rfid::cli {

class AtomicFile {
public:
    // Checks the target and prepares writing it: for a regular file or a new name, a
    // temporary file in the target's folder with room for `room` bytes set aside; for anything
    // else, the target itself opened for writing. nullopt and `error` when it cannot be
    // written ("cannot write PATH: reason"): a folder, a file or folder the user may not write,
    // a full file system.
    static std::optional<AtomicFile> open(const std::string& path, std::uintmax_t room,
                                          std::string& error);

    AtomicFile(AtomicFile&& other) noexcept;
    AtomicFile& operator=(AtomicFile&&) = delete;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    // Removes the temporary file unless committed.
    ~AtomicFile();

    // Whether committing would replace a file that exists now; never for a target written
    // straight through.
    bool replacesFile() const;

    // Writes `bytes`, flushes them to the disk and renames the temporary file over the target;
    // or, for a target that is no regular file, writes them to it, after what earlier commits
    // wrote there (it stays open until this ends). Returns the error text, empty on success; on
    // an error a replaced target is left as it was and no temporary file remains.
    std::string commit(std::span<const std::uint8_t> bytes);

    // Whether the target is no regular file and is written straight through: one stream that
    // may take several commits.
    bool writesStraight() const { return target_.empty(); }

    const std::string& path() const { return path_; }

private:
    AtomicFile(std::string path, std::filesystem::path target, std::filesystem::path temporary,
               std::intptr_t file)
        : path_(std::move(path)),
          target_(std::move(target)),
          temporary_(std::move(temporary)),
          file_(file) {}
    // Closes the file and removes the temporary one. It, open(), replacesFile() and commit()
    // are written once per system (atomic_file_posix.cpp, atomic_file_windows.cpp).
    void discard();

    std::string path_;                 // as given, for messages
    std::filesystem::path target_;     // the file replaced, symbolic links followed; empty
                                       // when written straight through
    std::filesystem::path temporary_;  // empty once renamed or removed, or when written
                                       // straight through
    std::intptr_t file_ = -1;          // open: a descriptor or a HANDLE; -1 when closed, or, for a
                                       // target opened only when committed, not yet opened
};

// Where a target's symbolic links lead, the last one's own target even when it does not exist
// yet; `path` itself when it is no link. nullopt when the links run in a circle or too deep.
std::optional<std::filesystem::path> followLinks(const std::filesystem::path& path);

// The temporary file's name beside `target`, without its random ending: ".NAME.", with NAME
// shortened where needed so that the whole name, `ending` characters more, still fits the
// file system's 255 (bytes on POSIX systems, UTF-16 units on Windows). A character written in
// several units is never cut.
std::filesystem::path temporaryStem(const std::filesystem::path& target, std::size_t ending);

}  // namespace rfid::cli
