#include "ui/error_reporter.h"

#include <QMessageBox>

void MessageBoxErrorReporter::show(const QString& message) {
    QMessageBox::critical(parent_, QStringLiteral("RFID"), message);
}
