#include "app/simulated_cards_menu.h"

#include <QAction>
#include <QSignalBlocker>

#include "ui/error_reporter.h"

SimulatedCardsMenu::SimulatedCardsMenu(const rfid::SimulatorControl& control, ErrorReporter& errors,
                                       QWidget* parent)
    : QMenu(QStringLiteral("模拟卡片"), parent), control_(control), errors_(errors) {
    setObjectName("SimulatedCards");
    setToolTipsVisible(true);
    connect(this, &QMenu::aboutToShow, this, &SimulatedCardsMenu::refresh);
    refresh();
}

void SimulatedCardsMenu::refresh() {
    clear();
    const std::optional<std::vector<rfid::SimulatedCard>> cards = control_.cards();
    if (!cards || cards->empty()) {
        addAction(QStringLiteral("（卡片场中没有卡）"))->setEnabled(false);
        return;
    }
    int number = 0;
    for (const rfid::SimulatedCard& card : *cards) {
        const QString identifier = QString::fromStdString(card.identifier);
        QAction* entry = addAction(
            QStringLiteral("%1  %2").arg(QString::fromStdString(card.family), identifier));
        entry->setObjectName(QStringLiteral("SimulatedCard%1").arg(number++));
        entry->setCheckable(true);
        entry->setChecked(card.present);
        entry->setToolTip(
            QStringLiteral("勾选：卡在读卡器的场中；取消勾选：拿走这张卡。\n"
                           "放回的卡是刚进入场中的卡：上电时的状态，数据不变。"));
        entry->setEnabled(!identifier.isEmpty());
        connect(entry, &QAction::toggled, this, [this, entry, identifier](bool present) {
            const std::string error = control_.setCardPresent(identifier.toStdString(), present);
            if (!error.empty()) {
                const QSignalBlocker quiet(entry);
                entry->setChecked(!present);
                errors_.report(QString::fromStdString(error));
            }
        });
    }
}
