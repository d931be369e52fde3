#include <windows.h>
// After windows.h, which it needs.
#include <sddl.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "cli/atomic_file.h"
#include "link/utf8_path.h"
#include "link/wide_text.h"

namespace rfid::cli {
namespace {

// Full access for the user running the program and nobody else, not widened by the folder's
// inherited rights: as mkstemp makes it on Linux, since a dump holds the card's keys. The rename
// keeps it. Empty when the system does not say who the user is.
std::wstring ownerOnly() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return {};
    }
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<std::byte> buffer(size);
    wchar_t* sid = nullptr;
    const bool known =
        GetTokenInformation(token, TokenUser, buffer.data(), size, &size) &&
        ConvertSidToStringSidW(reinterpret_cast<const TOKEN_USER*>(buffer.data())->User.Sid, &sid);
    CloseHandle(token);
    if (!known) {
        return {};
    }
    std::wstring descriptor = L"D:P(A;;FA;;;" + std::wstring(sid) + L")";
    LocalFree(sid);
    return descriptor;
}

// The temporary files of the dumps in progress, removed when Ctrl+C, Ctrl+Break or closing the
// console ends the program, which would otherwise leave them behind: a dump of several tags
// holds one for each until the last is read. The system calls the handler on a thread of its
// own while the dump goes on, so the list is shared under a lock; each file, opened to allow it,
// is only marked for deletion, which takes effect when the ending program closes it.
SRWLOCK watchedLock = SRWLOCK_INIT;
std::vector<std::wstring>* watchedNames = nullptr;

BOOL WINAPI removeWatched(DWORD event) {
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT || event == CTRL_CLOSE_EVENT) {
        AcquireSRWLockExclusive(&watchedLock);
        if (watchedNames != nullptr) {
            for (const std::wstring& name : *watchedNames) {
                DeleteFileW(name.c_str());
            }
        }
        ReleaseSRWLockExclusive(&watchedLock);
    }
    return FALSE;
}

void watch(const std::filesystem::path& temporary) {
    AcquireSRWLockExclusive(&watchedLock);
    if (watchedNames == nullptr) {
        // Never freed: the handler may run while the program ends.
        watchedNames = new std::vector<std::wstring>;
    }
    watchedNames->push_back(temporary.native());
    const bool first = watchedNames->size() == 1;
    ReleaseSRWLockExclusive(&watchedLock);
    if (first) {
        SetConsoleCtrlHandler(removeWatched, TRUE);
    }
}

void unwatch(const std::filesystem::path& temporary) {
    AcquireSRWLockExclusive(&watchedLock);
    bool last = false;
    if (watchedNames != nullptr) {
        const auto found =
            std::find(watchedNames->begin(), watchedNames->end(), temporary.native());
        if (found != watchedNames->end()) {
            watchedNames->erase(found);
            last = watchedNames->empty();
        }
    }
    ReleaseSRWLockExclusive(&watchedLock);
    if (last) {
        SetConsoleCtrlHandler(removeWatched, FALSE);
    }
}

HANDLE handleOf(std::intptr_t file) {
    return reinterpret_cast<HANDLE>(file);
}

std::string failure(const std::string& path, DWORD code) {
    return "cannot write " + path + ": " + systemErrorText(code);
}

// ".NAME.XXXXXX" beside the target, with six random letters and digits as mkstemp puts there.
std::filesystem::path temporaryName(const std::filesystem::path& target,
                                    std::random_device& random) {
    constexpr std::wstring_view kCharacters =
        L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<std::size_t> pick(0, kCharacters.size() - 1);
    std::wstring suffix(6, L'\0');
    std::generate(suffix.begin(), suffix.end(), [&] { return kCharacters[pick(random)]; });
    return temporaryStem(target, suffix.size()).native() + suffix;
}

// The target opened for writing when it exists, without changing it: a device ("NUL", "CON")
// or a pipe is then written straight through, and a file the user may not write, or one marked
// read-only, is refused here. INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND for a new name.
HANDLE openExisting(const std::filesystem::path& target) {
    return CreateFileW(target.c_str(), GENERIC_WRITE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool roomFor(const std::filesystem::path& folder, std::uintmax_t room) {
    ULARGE_INTEGER free{};
    const std::filesystem::path where = folder.empty() ? std::filesystem::path(L".") : folder;
    if (!GetDiskFreeSpaceExW(where.c_str(), &free, nullptr, nullptr)) {
        return true;
    }
    return free.QuadPart >= room;
}

}  // namespace

std::optional<AtomicFile> AtomicFile::open(const std::string& path, std::uintmax_t room,
                                           std::string& error) {
    const std::filesystem::path given = pathFromUtf8(path);
    if (given.empty()) {
        error = failure(path, ERROR_PATH_NOT_FOUND);
        return std::nullopt;
    }
    const DWORD attributes = GetFileAttributesW(given.c_str());
    if (given.filename().empty() ||
        (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))) {
        // In the words the Linux build uses: the system's own text for it is about names.
        error = "cannot write " + path + ": Is a directory";
        return std::nullopt;
    }
    const std::optional<std::filesystem::path> target = followLinks(given);
    if (!target) {
        error = failure(path, ERROR_CANT_RESOLVE_FILENAME);
        return std::nullopt;
    }
    if (const HANDLE existing = openExisting(*target); existing != INVALID_HANDLE_VALUE) {
        if (GetFileType(existing) != FILE_TYPE_DISK) {
            return AtomicFile(path, {}, {}, reinterpret_cast<std::intptr_t>(existing));
        }
        CloseHandle(existing);
    } else if (const DWORD code = GetLastError(); code != ERROR_FILE_NOT_FOUND) {
        error = failure(path, code);
        return std::nullopt;
    }
    if (!roomFor(target->parent_path(), room)) {
        error = failure(path, ERROR_DISK_FULL);
        return std::nullopt;
    }
    SECURITY_ATTRIBUTES security{sizeof security, nullptr, FALSE};
    const std::wstring descriptor = ownerOnly();
    if (descriptor.empty() ||
        !ConvertStringSecurityDescriptorToSecurityDescriptorW(
            descriptor.c_str(), SDDL_REVISION_1, &security.lpSecurityDescriptor, nullptr)) {
        error = failure(path, GetLastError());
        return std::nullopt;
    }
    std::random_device random;
    DWORD code = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < 100 && code == ERROR_FILE_EXISTS; ++attempt) {
        std::filesystem::path temporary = temporaryName(*target, random);
        const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE,
                                        &security, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        code = GetLastError();
        if (file != INVALID_HANDLE_VALUE) {
            LocalFree(security.lpSecurityDescriptor);
            watch(temporary);
            return AtomicFile(path, *target, std::move(temporary),
                              reinterpret_cast<std::intptr_t>(file));
        }
    }
    LocalFree(security.lpSecurityDescriptor);
    error = failure(path, code);
    return std::nullopt;
}

void AtomicFile::discard() {
    if (file_ != -1) {
        CloseHandle(handleOf(file_));
        file_ = -1;
    }
    if (!temporary_.empty()) {
        DeleteFileW(temporary_.c_str());
        unwatch(temporary_);
        temporary_.clear();
    }
}

bool AtomicFile::replacesFile() const {
    return !temporary_.empty() && GetFileAttributesW(target_.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string AtomicFile::commit(std::span<const std::uint8_t> bytes) {
    if (file_ == -1) {
        return "cannot write " + path_ + ": already written";
    }
    // The system's reason is taken before discard() makes calls of its own.
    const auto fail = [this] {
        const std::string error = failure(path_, GetLastError());
        discard();
        return error;
    };
    const HANDLE file = handleOf(file_);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + done, piece, &written, nullptr) || written == 0) {
            return fail();
        }
        done += written;
    }
    if (temporary_.empty()) {
        return {};
    }
    if (!FlushFileBuffers(file)) {
        return fail();
    }
    file_ = -1;
    if (!CloseHandle(file)) {
        return fail();
    }
    if (!MoveFileExW(temporary_.c_str(), target_.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return fail();
    }
    unwatch(temporary_);
    temporary_.clear();
    return {};
}

}  // namespace rfid::cli
