#include "app/log_view/streamed_save.h"

#include <QDir>
#include <QSaveFile>

SaveResult saveStreamed(const QString& path, const Produce& produce, QString* error) {
    // QSaveFile replaces the file only once everything is written; in a folder that allows no
    // new file, a writable file is still overwritten in place.
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    QString reason;
    bool writeFailed = false;
    if (!file.open(QIODevice::WriteOnly)) {
        reason = file.errorString();
    } else {
        const bool complete = produce([&file, &writeFailed](std::string_view bytes) {
            const auto size = static_cast<qint64>(bytes.size());
            writeFailed = file.write(bytes.data(), size) != size;
            return !writeFailed;
        });
        if (!complete) {
            reason = file.errorString();
            file.cancelWriting();
            if (!writeFailed) {
                return SaveResult::Cancelled;
            }
        } else if (!file.commit()) {
            reason = file.errorString();
        } else {
            return SaveResult::Saved;
        }
    }
    if (error != nullptr) {
        *error = QStringLiteral("无法保存文件 %1：%2").arg(QDir::toNativeSeparators(path), reason);
    }
    return SaveResult::Failed;
}
