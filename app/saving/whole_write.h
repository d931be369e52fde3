#pragma once
// A device opened unbuffered writes what it can and returns the count; when a disk fills up
// part-way, only the next write fails and carries the system's reason. Writing until all is
// written or a write fails therefore gives the real reason instead of "Unknown error".

#include <QIODevice>

inline bool writeWhole(QIODevice& device, const char* data, qint64 size) {
    while (size > 0) {
        const qint64 written = device.write(data, size);
        if (written <= 0) {
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}
