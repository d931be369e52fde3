#include "link/library_choice.h"

#include <filesystem>

namespace rfid {
namespace {

std::string locate(const char* file, const std::string& programDirectory) {
    namespace fs = std::filesystem;
    std::error_code error;
    for (const fs::path& candidate :
         {fs::path(programDirectory) / file, fs::path(programDirectory) / ".." / "lib" / file}) {
        if (!programDirectory.empty() && fs::exists(candidate, error)) {
            return candidate.lexically_normal().string();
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

std::string programDirectory() {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.parent_path().string();
}

}  // namespace rfid
