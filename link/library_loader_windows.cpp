#include <windows.h>

#include "link/library_loader.h"
#include "link/utf8_path.h"
#include "link/wide_text.h"

namespace rfid {

OpenedLibrary openLibrary(const std::string& path) {
    // Without this, a file that is no library for this system stops the program with a message
    // box until someone clicks it away.
    DWORD previousMode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
    // The loader takes only backslashes as separators in a path.
    HMODULE handle = LoadLibraryW(pathFromUtf8(path).make_preferred().c_str());
    const DWORD error = GetLastError();
    SetThreadErrorMode(previousMode, nullptr);
    if (handle == nullptr) {
        return {nullptr, systemErrorText(error)};
    }
    return {reinterpret_cast<void*>(handle), {}};
}

void* libraryFunction(void* handle, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}

}  // namespace rfid
