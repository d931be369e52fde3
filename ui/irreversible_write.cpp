#include "ui/irreversible_write.h"

#include "ui/dialogs.h"
#include "ui/error_reporter.h"
#include "ui/page_context.h"

bool confirmIrreversibleWrite(const PageContext& context, QWidget* parent,
                              const QString& question) {
    if (context.dialogs.confirm(parent, QStringLiteral("RFID"), question)) {
        return true;
    }
    context.errors.reportCancelled();
    return false;
}
