#pragma once
// The simulated reader's write and read functions, looked up once with dlopen and dlsym: the
// baseline a benchmark puts beside the same exchanges through our loader and session. The
// benchmark names the library in RFIDSIM_PATH.

#include <dlfcn.h>

namespace rfid::bench {

class BareSimulator {
public:
    using Exchange = int (*)(int, int, unsigned char*);

    BareSimulator() : handle_(dlopen(RFIDSIM_PATH, RTLD_NOW | RTLD_LOCAL)) {
        if (handle_ != nullptr) {
            write = reinterpret_cast<Exchange>(dlsym(handle_, "hidWriteData"));
            read = reinterpret_cast<Exchange>(dlsym(handle_, "hidReadData"));
        }
    }
    ~BareSimulator() {
        if (handle_ != nullptr) {
            dlclose(handle_);
        }
    }
    BareSimulator(const BareSimulator&) = delete;
    BareSimulator& operator=(const BareSimulator&) = delete;

    // False when the library or either function could not be found.
    bool loaded() const { return write != nullptr && read != nullptr; }

    Exchange write = nullptr;
    Exchange read = nullptr;

private:
    void* handle_;
};

}  // namespace rfid::bench
