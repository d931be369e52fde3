#include "ui/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {

std::optional<QString> chosen(const QString& path) {
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path;
}

}  // namespace

std::optional<QString> QtDialogs::openFile(QWidget* parent, const QString& title,
                                           const QString& filter) {
    return openFileIn(parent, title, filter, QString());
}

std::optional<QString> QtDialogs::saveFile(QWidget* parent, const QString& title,
                                           const QString& filter) {
    return saveFileIn(parent, title, filter, QString());
}

std::optional<QString> QtDialogs::openFileIn(QWidget* parent, const QString& title,
                                             const QString& filter, const QString& folder) {
    return chosen(QFileDialog::getOpenFileName(parent, title, folder, filter));
}

std::optional<QString> QtDialogs::saveFileIn(QWidget* parent, const QString& title,
                                             const QString& filter, const QString& folder) {
    return chosen(QFileDialog::getSaveFileName(parent, title, folder, filter));
}

bool QtDialogs::confirm(QWidget* parent, const QString& title, const QString& question) {
    return QMessageBox::warning(parent, title, question, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
}

std::optional<QString> QtDialogs::chooseFolder(QWidget* parent, const QString& title) {
    return chosen(QFileDialog::getExistingDirectory(parent, title));
}
