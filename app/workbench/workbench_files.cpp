#include "app/workbench/workbench_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <vector>

#include "app/saving/streamed_save.h"
#include "cards/common/image_file.h"
#include "cards/mifare/image_shapes.h"
#include "cards/ultralight/image_shapes.h"
#include "ui/named_widget.h"

namespace {

QSettings programSettings() {
    return {QSettings::IniFormat, QSettings::UserScope, QStringLiteral("rfid"),
            QStringLiteral("rfid")};
}

const QString kFolderKey = QStringLiteral("workbench/folder");

// The shapes of each family whose images a file may hold, a family's shapes sharing one unit
// size as the line formats need.
std::vector<std::span<const rfid::cards::ImageShape>> familyShapes() {
    return {rfid::mifare::imageShapes(), rfid::ultralight::imageShapes()};
}

rfid::cards::ImageReading readAnyFamily(rfid::cards::ImageFormat format, std::string_view content) {
    using rfid::cards::ImageFormat;
    // A JSON image names its family, and a raw dump's size tells it: every shape at once.
    if (format == ImageFormat::Json || format == ImageFormat::Raw) {
        std::vector<rfid::cards::ImageShape> shapes;
        for (const auto family : familyShapes()) {
            shapes.insert(shapes.end(), family.begin(), family.end());
        }
        return rfid::cards::readImage(format, content, shapes);
    }
    // The line formats read as each family in turn; the sector text only as a family with
    // sectors.
    std::string errors;
    for (const auto family : familyShapes()) {
        if (format == ImageFormat::Text && family.front().sectors.empty()) {
            continue;
        }
        rfid::cards::ImageReading reading = rfid::cards::readImage(format, content, family);
        if (reading.image) {
            return reading;
        }
        errors +=
            (errors.empty() ? "" : "; ") + ("as " + family.front().unit + "s: ") + reading.error;
    }
    return {std::nullopt, errors};
}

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
    std::size_t most = 0;
    for (const auto family : familyShapes()) {
        most = std::max(most, rfid::cards::mostImageFileBytes(format, family));
    }
    const FileBytes file = readFileBytes(path, most);
    if (!file.bytes) {
        return {std::nullopt, file.error};
    }
    rfid::cards::ImageReading reading = readAnyFamily(format, *file.bytes);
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
