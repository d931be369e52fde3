// The two C functions the program loads from librfidusb.so; nothing else is exported.

#include <chrono>
#include <cstdio>
#include <mutex>

#include "usbhid/hid_exchange.h"
#include "usbhid/hidapi_port.h"

namespace {

std::int64_t steadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Device {
    std::mutex lock;
    rfid::hid::HidExchange exchange{
        rfid::hid::openReaderPort, steadyMilliseconds,
        [](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }};
};

Device& device() {
    static Device instance;
    return instance;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int hidWriteData(int, int count, unsigned char* bytes) {
    try {
        Device& reader = device();
        const std::lock_guard guard(reader.lock);
        return reader.exchange.write(bytes, count);
    } catch (...) {
        return -1;
    }
}

__attribute__((visibility("default"))) int hidReadData(int, int size, unsigned char* buffer) {
    try {
        Device& reader = device();
        const std::lock_guard guard(reader.lock);
        return reader.exchange.read(buffer, size);
    } catch (...) {
        return -1;
    }
}

}  // extern "C"
