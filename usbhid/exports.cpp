// The two C functions the program loads from librfidusb.so; nothing else is exported.

#include <chrono>
#include <cstdio>
#include <mutex>

#include "usbhid/hid_exchange.h"
#include "usbhid/reader_port.h"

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

// One exchange at a time; nothing may escape into the C caller.
template <typename Call>
int onDevice(Call call) {
    try {
        Device& reader = device();
        const std::lock_guard guard(reader.lock);
        return call(reader.exchange);
    } catch (...) {
        return -1;
    }
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int hidWriteData(int, int count, unsigned char* bytes) {
    return onDevice([&](rfid::hid::HidExchange& exchange) { return exchange.write(bytes, count); });
}

__attribute__((visibility("default"))) int hidReadData(int, int size, unsigned char* buffer) {
    return onDevice([&](rfid::hid::HidExchange& exchange) { return exchange.read(buffer, size); });
}

}  // extern "C"
