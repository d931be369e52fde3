#include "app/journal/journal_status.h"

#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QStatusBar>
#include <QTime>
#include <memory>

#include "app/journal/log_journal.h"

namespace {

const QString kLabelName = QStringLiteral("JournalStatus");

QLabel* journalLabel(QStatusBar* bar) {
    if (auto* label = bar->findChild<QLabel*>(kLabelName)) {
        return label;
    }
    auto* label = new QLabel(bar);
    label->setObjectName(kLabelName);
    label->setFrameShape(QFrame::StyledPanel);
    bar->addPermanentWidget(label);
    return label;
}

QString now() {
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
}

}  // namespace

void showJournalOff(QStatusBar* bar, const QString& reason) {
    QLabel* label = journalLabel(bar);
    label->setText(QStringLiteral("日志未受崩溃保护"));
    label->setToolTip(reason);
}

void followJournal(QStatusBar* bar, LogJournal& journal) {
    const QString path = QDir::toNativeSeparators(journal.path());
    QPointer<QStatusBar> shownIn(bar);
    auto stoppedAt = std::make_shared<QString>();
    journal.setOnChange([shownIn, path, stoppedAt](const LogJournal::Change& change) {
        if (shownIn.isNull()) {
            return;
        }
        QLabel* label = journalLabel(shownIn);
        if (!change.writing) {
            *stoppedAt = now();
            label->setText(QStringLiteral("日志记录已停止：%1").arg(change.reason));
            label->setToolTip(QStringLiteral("%1 起无法写入日志 %2：%3\n"
                                             "日志照常显示，也照常可以保存；但程序若此时崩溃，"
                                             "此后的行无法恢复。\n磁盘再有空间时自动恢复记录。")
                                  .arg(*stoppedAt, path, change.reason));
            return;
        }
        label->setText(QStringLiteral("日志记录已恢复"));
        label->setToolTip(QStringLiteral("日志记录于 %1 停止（%2），%3 恢复；其间 %4 行未记入"
                                         "日志，日志文件在该处有一行说明。")
                              .arg(*stoppedAt, change.reason, now())
                              .arg(change.linesMissed));
    });
}
