// A reader library whose every reply arrives with the status byte 02, neither success nor
// failure.

#include <cstring>

extern "C" __attribute__((visibility("default"))) int hidWriteData(int, int count, unsigned char*) {
    return count;
}

extern "C" __attribute__((visibility("default"))) int hidReadData(int, int size,
                                                                  unsigned char* buffer) {
    const unsigned char reply[] = {0xAA, 0x00, 0x02, 0x02, 0x00, 0x00, 0xBB};
    if (size < static_cast<int>(sizeof reply)) {
        return 0;
    }
    std::memcpy(buffer, reply, sizeof reply);
    return sizeof reply;
}
