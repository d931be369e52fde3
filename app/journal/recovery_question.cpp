#include "app/journal/recovery_question.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "ui/named_widget.h"

namespace {

// A list longer than this would push the buttons off a small screen.
constexpr std::size_t kJournalsListed = 8;

// "5,539,278 行", or the size where the lines were not counted.
QString journalLength(const LeftJournal& journal) {
    if (journal.lines) {
        return QStringLiteral("%1 行").arg(groupedNumber(*journal.lines));
    }
    return QStringLiteral("%1 字节，行数未数")
        .arg(groupedNumber(static_cast<std::uint64_t>(journal.bytes)));
}

}  // namespace

QString groupedNumber(std::uint64_t number) {
    QString digits = QString::number(number);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) {
        digits.insert(at, QLatin1Char(','));
    }
    return digits;
}

QString recoveryStamp(const QDateTime& when) {
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString oneJournalQuestion(const LeftJournal& journal) {
    return QStringLiteral("上次运行留下了一份未保存的日志（%1，最后写入于 %2）。\n现在保存它吗？")
        .arg(journalLength(journal), recoveryStamp(journal.lastWritten));
}

QString allJournalsQuestion(const std::vector<LeftJournal>& journals) {
    std::uint64_t lines = 0;
    bool counted = true;
    for (const LeftJournal& journal : journals) {
        counted = counted && journal.lines.has_value();
        lines += journal.lines.value_or(0);
    }
    QString text = QStringLiteral("以前的运行留下了 %1 份未保存的日志").arg(journals.size());
    text += counted ? QStringLiteral("，共 %1 行：\n").arg(groupedNumber(lines))
                    : QStringLiteral("：\n");
    for (std::size_t i = 0; i < journals.size() && i < kJournalsListed; ++i) {
        text += QStringLiteral("    最后写入于 %1，%2\n")
                    .arg(recoveryStamp(journals[i].lastWritten), journalLength(journals[i]));
    }
    if (journals.size() > kJournalsListed) {
        text += QStringLiteral("    ……另有 %1 份\n").arg(journals.size() - kJournalsListed);
    }
    text += QStringLiteral(
        "\n保存全部：选一个文件夹，每份日志存为一个 RTF 文档，存好的随后删除。\n"
        "丢弃全部：全部删除，无法找回。\n"
        "逐个处理：每份日志分别询问。\n"
        "关闭此窗口则全部保留，下次启动时再问。");
    return text;
}

RecoveryChoice askAboutAllJournals(QWidget* parent, const std::vector<LeftJournal>& journals) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("RecoveryQuestion"));
    dialog.setWindowTitle(QStringLiteral("RFID"));

    auto* icon = new QLabel(&dialog);
    const int side = dialog.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &dialog);
    icon->setPixmap(dialog.style()
                        ->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, &dialog)
                        .pixmap(side, side));
    icon->setAlignment(Qt::AlignTop);
    auto* text = named<QLabel>("RecoveryText", allJournalsQuestion(journals), &dialog);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // In the order the question names them, the safe one first and chosen by Enter.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    struct Choice {
        const char* name;
        QString text;
        QString tip;
        RecoveryChoice choice;
    };
    const Choice choices[] = {
        {"SaveAll", QStringLiteral("保存全部"),
         QStringLiteral("选一个文件夹，每份日志存为一个 RTF 文档"), RecoveryChoice::SaveAll},
        {"DiscardAll", QStringLiteral("丢弃全部"), QStringLiteral("全部删除，无法找回"),
         RecoveryChoice::DiscardAll},
        {"OneByOne", QStringLiteral("逐个处理"), QStringLiteral("每份日志分别询问"),
         RecoveryChoice::OneByOne},
    };
    RecoveryChoice chosen = RecoveryChoice::KeepAll;
    for (const Choice& choice : choices) {
        auto* button = named<QPushButton>(choice.name, choice.text, &dialog);
        button->setToolTip(choice.tip);
        buttons->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, &chosen, &choice] {
            chosen = choice.choice;
            dialog.accept();
        });
        if (choice.choice == RecoveryChoice::SaveAll) {
            button->setDefault(true);
            button->setFocus();
        }
    }

    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addWidget(text, 1);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(row);
    layout->addLayout(buttons);

    // Escape and the close button keep them all: nothing is lost by not answering.
    dialog.exec();
    return chosen;
}
