#include "link/library_choice.h"

#include <filesystem>

#include "link/utf8_path.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace rfid {

const char* const kInstalledLibraryFolder = RFID_INSTALLED_LIBRARY_FOLDER;

namespace {

std::string locate(const char* file, const std::string& programDirectory) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path directory = pathFromUtf8(programDirectory);
    for (const fs::path& candidate :
         {directory / file, directory / pathFromUtf8(kInstalledLibraryFolder) / file,
          directory / ".." / "lib" / file}) {
        if (!programDirectory.empty() && fs::exists(candidate, error)) {
            return utf8FromPath(candidate.lexically_normal());
        }
    }
    return file;
}

}  // namespace

std::string chooseReaderLibrary(const std::optional<std::string>& libraryOption, bool simulator,
                                const char* environment, const std::string& programDirectory) {
    if (libraryOption && !libraryOption->empty()) {
        return *libraryOption;
    }
    if (simulator) {
        return locate(kSimulatorLibraryFile, programDirectory);
    }
    if (environment != nullptr && *environment != '\0') {
        return environment;
    }
    return locate(kDeviceLibraryFile, programDirectory);
}

#ifdef _WIN32

std::string programDirectory() {
    // The path may be longer than MAX_PATH; a buffer that was filled to the brim may have cut it.
    std::wstring self(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
        if (length == 0) {
            return {};
        }
        if (length < self.size()) {
            self.resize(length);
            break;
        }
        self.resize(self.size() * 2);
    }
    return utf8FromPath(std::filesystem::path(self).parent_path());
}

#else

std::string programDirectory() {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : utf8FromPath(self.parent_path());
}

#endif

}  // namespace rfid
