#include "app/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QString loadQtChineseTranslation(QCoreApplication& app, const QString& folder) {
    const QString from =
        folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    auto* translator = new QTranslator(&app);
    // The window is Chinese whatever the system's language, so its dialogs are too.
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                          QStringLiteral("_"), from)) {
        delete translator;
        return QStringLiteral(
                   "Qt's Chinese translation (qtbase_zh_CN.qm) is not in %1: Qt's "
                   "dialogs speak English (Debian package qt6-translations-l10n)")
            .arg(from);
    }
    QCoreApplication::installTranslator(translator);
    return {};
}
