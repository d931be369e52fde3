#pragma once
// A file's bytes, for the tests that check what was written.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace rfid::testing {

// The whole file at `path`, or a text no test writes when it cannot be read.
inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

}  // namespace rfid::testing
