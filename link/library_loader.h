#pragma once
// The system's library loader, one file per system: a library opened by file name, and a
// function looked up in it. Nothing is ever closed, so a function found stays valid.

#include <string>

namespace rfid {

struct OpenedLibrary {
    void* handle = nullptr;
    std::string error;  // the system's reason, when `handle` is null
};

// `path` is UTF-8: a bare file name leaves the choice of folder to the system's library search.
OpenedLibrary openLibrary(const std::string& path);

// The function `name` of an opened library, or nullptr.
void* libraryFunction(void* handle, const char* name);

}  // namespace rfid
