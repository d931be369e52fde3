#include "link/reader_library.h"

#include "link/library_loader.h"

namespace rfid {
namespace {

using ExchangeFunction = int (*)(int, int, unsigned char*);

struct Loaded {
    ExchangeFunction function = nullptr;
    std::string problem;
};

Loaded load(const std::string& path, const char* name) {
    const OpenedLibrary library = openLibrary(path);
    if (library.handle == nullptr) {
        return {nullptr, "无法载入读写器库 " + path +
                             (library.error.empty() ? std::string() : "：" + library.error)};
    }
    void* symbol = libraryFunction(library.handle, name);
    if (symbol == nullptr) {
        return {nullptr, "读写器库 " + path + " 中没有函数 " + name};
    }
    return {reinterpret_cast<ExchangeFunction>(symbol), {}};
}

LibraryCall call(const std::string& path, const char* name, int size, unsigned char* bytes) {
    const Loaded loaded = load(path, name);
    if (loaded.function == nullptr) {
        return {false, 0, loaded.problem};
    }
    return {true, loaded.function(0, size, bytes), {}};
}

}  // namespace

LibraryCall DynamicReaderLibrary::write(unsigned char* bytes, int count) {
    return call(path_, "hidWriteData", count, bytes);
}

LibraryCall DynamicReaderLibrary::read(unsigned char* buffer, int size) {
    return call(path_, "hidReadData", size, buffer);
}

std::string DynamicReaderLibrary::name() const {
    const std::size_t folder = path_.find_last_of("/\\");
    return folder == std::string::npos ? path_ : path_.substr(folder + 1);
}

void* DynamicReaderLibrary::lookup(const char* name) const {
    const OpenedLibrary library = openLibrary(path_);
    return library.handle != nullptr ? libraryFunction(library.handle, name) : nullptr;
}

}  // namespace rfid
