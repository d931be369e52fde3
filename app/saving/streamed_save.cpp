#include "app/saving/streamed_save.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include "app/saving/in_place_overwrite.h"
#include "app/saving/whole_write.h"

namespace {

// Runs `produce` into `device`, which is opened unbuffered (the pieces are large); `reason` says
// why a write failed.
SaveResult produceInto(QIODevice& device, const Produce& produce, QString& reason) {
    bool writeFailed = false;
    const bool complete = produce([&device, &writeFailed](std::string_view bytes) {
        writeFailed = !writeWhole(device, bytes.data(), static_cast<qint64>(bytes.size()));
        return !writeFailed;
    });
    if (writeFailed) {
        reason = device.errorString();
        return SaveResult::Failed;
    }
    return complete ? SaveResult::Saved : SaveResult::Cancelled;
}

// Written beside the target and renamed over it once complete.
SaveResult replaceByRename(QSaveFile& file, const Produce& produce, QString& reason) {
    const SaveResult result = produceInto(file, produce, reason);
    if (result != SaveResult::Saved) {
        file.cancelWriting();
        return result;
    }
    if (!file.commit()) {
        reason = file.errorString();
        return SaveResult::Failed;
    }
    return SaveResult::Saved;
}

// The folder allows no new file, so the target is overwritten where it stands; the content is
// made whole in the system's temporary folder first, so that the target is touched only by a
// copy that can be undone.
SaveResult overwriteWhenComplete(const QString& path, const Produce& produce, QString& reason) {
    QTemporaryFile staged;
    // Through QFile, whose open(mode) is public, to open it unbuffered.
    if (!static_cast<QFile&>(staged).open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        reason = staged.errorString();
        return SaveResult::Failed;
    }
    const SaveResult result = produceInto(staged, produce, reason);
    if (result != SaveResult::Saved) {
        return result;
    }
    reason = overwriteInPlace(path, staged);
    return reason.isEmpty() ? SaveResult::Saved : SaveResult::Failed;
}

}  // namespace

SaveResult saveStreamed(const QString& path, const Produce& produce, QString* error) {
    QString reason;
    SaveResult result = SaveResult::Failed;
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        result = replaceByRename(file, produce, reason);
    } else if (const QFileInfo target(path); target.isFile() && target.isWritable()) {
        result = overwriteWhenComplete(path, produce, reason);
    } else {
        reason = file.errorString();
    }
    if (result == SaveResult::Failed && error != nullptr) {
        *error = QStringLiteral("无法保存文件 %1：%2").arg(QDir::toNativeSeparators(path), reason);
    }
    return result;
}
