#include "app/file_dialogs.h"

#include <QFileDialog>

namespace {

std::optional<QString> chosen(const QString& path) {
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path;
}

}  // namespace

std::optional<QString> QtFileDialogs::openFile(QWidget* parent, const QString& title,
                                               const QString& filter) {
    return chosen(QFileDialog::getOpenFileName(parent, title, QString(), filter));
}

std::optional<QString> QtFileDialogs::saveFile(QWidget* parent, const QString& title,
                                               const QString& filter) {
    return chosen(QFileDialog::getSaveFileName(parent, title, QString(), filter));
}
