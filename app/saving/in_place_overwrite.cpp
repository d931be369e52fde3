#include "app/saving/in_place_overwrite.h"

#include <unistd.h>

#include <QFile>
#include <QIODevice>
#include <QStorageInfo>
#include <cerrno>
#include <cstring>

#include "app/saving/whole_write.h"

namespace {

constexpr qint64 kCopyBlock = 64 * 1024;

QString systemReason() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Copies `source` from its start into `target` from its start, then ends `target` there.
// Returns the reason of a failure, empty on success.
QString copyOver(QIODevice& source, QFile& target) {
    if (!source.seek(0)) {
        return source.errorString();
    }
    if (!target.seek(0)) {
        return target.errorString();
    }
    char block[kCopyBlock];
    qint64 read = 0;
    while ((read = source.read(block, kCopyBlock)) > 0) {
        if (!writeWhole(target, block, read)) {
            return target.errorString();
        }
    }
    if (read < 0) {
        return source.errorString();
    }
    if (!target.resize(source.size())) {
        return target.errorString();
    }
    if (fsync(target.handle()) != 0) {
        return systemReason();
    }
    return {};
}

bool putBack(QFile& target, const QByteArray& old) {
    return target.seek(0) && writeWhole(target, old.constData(), old.size()) &&
           target.resize(old.size()) && fsync(target.handle()) == 0;
}

}  // namespace

std::optional<qint64> systemFreeSpace(const QString& path) {
    const QStorageInfo storage(path);
    if (!storage.isValid()) {
        return std::nullopt;
    }
    return storage.bytesAvailable();
}

QString overwriteInPlace(const QString& path, QIODevice& source, const FreeSpace& freeSpace) {
    // Unbuffered, so a failed write is seen at the write that failed, with its own reason.
    QFile target(path);
    if (!target.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        return target.errorString();
    }
    const qint64 oldSize = target.size();
    const qint64 newSize = source.size();
    if (oldSize > kLargestFileOverwrittenInPlace) {
        return QStringLiteral(
                   "文件夹中不能新建文件，而原文件太大（%L1 字节），无法在覆盖失败时恢复")
            .arg(oldSize);
    }
    if (newSize > oldSize) {
        const std::optional<qint64> free = freeSpace(path);
        if (free && *free < newSize - oldSize) {
            return QStringLiteral("磁盘空间不足：还需要 %L1 字节，只有 %L2 字节可用")
                .arg(newSize - oldSize)
                .arg(*free);
        }
    }
    const QByteArray old = target.readAll();
    if (old.size() != oldSize) {
        return target.errorString();
    }
    QString reason = copyOver(source, target);
    if (!reason.isEmpty() && !putBack(target, old)) {
        reason += QStringLiteral("；原文件内容未能恢复：%1").arg(target.errorString());
    }
    return reason;
}
