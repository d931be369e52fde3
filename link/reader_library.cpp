#include "link/reader_library.h"

#include <dlfcn.h>

namespace rfid {
namespace {

using ExchangeFunction = int (*)(int, int, unsigned char*);

struct Loaded {
    ExchangeFunction function = nullptr;
    std::string problem;
};

Loaded load(const std::string& path, const char* name) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        return {nullptr,
                "无法载入读写器库 " + path + (why != nullptr ? "：" + std::string(why) : "")};
    }
    void* symbol = dlsym(handle, name);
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

void* DynamicReaderLibrary::lookup(const char* name) const {
    void* handle = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    return handle != nullptr ? dlsym(handle, name) : nullptr;
}

}  // namespace rfid
