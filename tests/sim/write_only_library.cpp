// A reader library that can write but has no read function.

extern "C" __attribute__((visibility("default"))) int hidWriteData(int, int count, unsigned char*) {
    return count;
}
