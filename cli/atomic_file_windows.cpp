#include <windows.h>
// After windows.h, which it needs.
#include <sddl.h>

#include <algorithm>
#include <cstddef>
#include <random>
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
    return target.parent_path() / (L"." + target.filename().native() + L"." + suffix);
}

}  // namespace

std::optional<AtomicFile> AtomicFile::open(const std::string& path, std::string& error) {
    const std::filesystem::path target = pathFromUtf8(path);
    if (target.filename().empty()) {
        error = "cannot write " + path + ": it names a folder";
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
        std::filesystem::path temporary = temporaryName(target, random);
        const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, &security, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        code = GetLastError();
        if (file != INVALID_HANDLE_VALUE) {
            LocalFree(security.lpSecurityDescriptor);
            return AtomicFile(path, std::move(temporary), reinterpret_cast<std::intptr_t>(file));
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
        temporary_.clear();
    }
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
    if (!FlushFileBuffers(file)) {
        return fail();
    }
    file_ = -1;
    if (!CloseHandle(file)) {
        return fail();
    }
    if (!MoveFileExW(temporary_.c_str(), pathFromUtf8(path_).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return fail();
    }
    temporary_.clear();
    return {};
}

}  // namespace rfid::cli
