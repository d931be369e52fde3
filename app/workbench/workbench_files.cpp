#include "app/workbench/workbench_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "app/saving/streamed_save.h"
#include "cards/card_image_files.h"
#include "ui/named_widget.h"

namespace {

QSettings programSettings() {
    return {QSettings::IniFormat, QSettings::UserScope, QStringLiteral("rfid"),
            QStringLiteral("rfid")};
}

const QString kFolderKey = QStringLiteral("workbench/folder");

}  // namespace

QString rememberedFolder() {
    return programSettings().value(kFolderKey).toString();
}

void rememberFolderOf(const QString& path) {
    programSettings().setValue(kFolderKey, QFileInfo(path).absolutePath());
}

FileBytes readFileBytes(const QString& path, std::size_t most) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {std::nullopt, QStringLiteral("%1：%2").arg(path, file.errorString())};
    }
    const QByteArray bytes = file.read(static_cast<qint64>(most) + 1);
    if (file.error() != QFileDevice::NoError) {
        return {std::nullopt, QStringLiteral("%1：%2").arg(path, file.errorString())};
    }
    if (static_cast<std::size_t>(bytes.size()) > most) {
        return {std::nullopt, QStringLiteral("%1：文件太大（最多 %2 字节）").arg(path).arg(most)};
    }
    return {bytes.toStdString(), {}};
}

ImageFileReading readImageFile(const QString& path) {
    const std::string name = path.toStdString();
    const rfid::cards::ImageFormat format = rfid::cards::imageFormatOf(name);
    const FileBytes file = readFileBytes(path, rfid::cards::mostCardImageFileBytes(format));
    if (!file.bytes) {
        return {std::nullopt, file.error};
    }
    rfid::cards::ImageReading reading = rfid::cards::readCardImage(format, *file.bytes);
    if (!reading.image) {
        return {std::nullopt,
                QStringLiteral("%1（%2）：%3")
                    .arg(path, qtText(rfid::cards::formatName(format)), qtText(reading.error))};
    }
    return {std::move(reading.image), {}};
}

QString saveWholeFile(const QString& path, const std::string& bytes) {
    QString error;
    const SaveResult result = saveStreamed(
        path, [&bytes](const WriteBytes& write) { return write(bytes); }, &error);
    return result == SaveResult::Saved ? QString() : error;
}
