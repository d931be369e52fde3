#pragma once
// Qt's own texts in the window's language: the buttons of message boxes and questions ("是",
// "否", "确定"), the file dialogs and their overwrite question. Debian ships them in the package
// qt6-translations-l10n.

#include <QString>

class QCoreApplication;

// Loads Qt's Chinese translation from `folder` (Qt's translations folder when empty) into `app`.
// Returns the reason when it cannot be loaded, empty on success; Qt's texts then stay English.
QString loadQtChineseTranslation(QCoreApplication& app, const QString& folder = {});
