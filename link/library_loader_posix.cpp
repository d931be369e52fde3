#include <dlfcn.h>

#include "link/library_loader.h"

namespace rfid {

OpenedLibrary openLibrary(const std::string& path) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        return {nullptr, why != nullptr ? why : ""};
    }
    return {handle, {}};
}

void* libraryFunction(void* handle, const char* name) {
    return dlsym(handle, name);
}

}  // namespace rfid
