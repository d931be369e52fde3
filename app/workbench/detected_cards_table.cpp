#include "app/workbench/detected_cards_table.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <string_view>

#include "ui/named_widget.h"

namespace {

enum Column { Family, Kind, Uid, Facts, Unknowns, ColumnCount };

// The family as the window's tabs name its page.
QString familyCaption(const std::string& family) {
    static constexpr std::pair<std::string_view, const char*> kCaptions[] = {
        {"mifare", "S50/S70"},
        {"ultralight", "Ultralight"},
        {"typeb", "ISO14443B"},
        {"iso15693", "ISO15693"},
    };
    for (const auto& [word, caption] : kCaptions) {
        if (word == family) {
            return QString::fromUtf8(caption);
        }
    }
    return qtText(family);
}

QTableWidgetItem* cell(const QString& text, const QString& toolTip = {}) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setToolTip(toolTip.isEmpty() ? text : toolTip);
    return item;
}

}  // namespace

DetectedCardsTable::DetectedCardsTable(QWidget* parent) : QTableWidget(0, ColumnCount, parent) {
    setObjectName("WorkbenchCards");
    setHorizontalHeaderLabels({QStringLiteral("类别"), QStringLiteral("型号"),
                               QStringLiteral("UID / PUPI"), QStringLiteral("卡片信息"),
                               QStringLiteral("未能识别")});
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (row >= 0 && row != previous) {
            emit chosen(row);
        }
    });
}

void DetectedCardsTable::list(const std::vector<rfid::cards::DetectedCard>& cards) {
    const QSignalBlocker quiet(this);
    clearContents();
    setRowCount(static_cast<int>(cards.size()));
    int row = 0;
    for (const rfid::cards::DetectedCard& card : cards) {
        QStringList facts;
        for (const rfid::cards::CardFact& fact : card.facts) {
            facts.append(qtText(fact.name) + QStringLiteral(": ") + qtText(fact.value));
        }
        const QStringList unknowns = qtTexts(card.unknowns);
        setItem(row, Family, cell(familyCaption(card.family)));
        setItem(row, Kind, cell(card.kind.empty() ? QStringLiteral("?") : qtText(card.kind)));
        setItem(row, Uid, cell(qtText(card.uidText)));
        setItem(row, Facts, cell(facts.join(QStringLiteral("; ")), facts.join('\n')));
        setItem(row, Unknowns, cell(unknowns.join(QStringLiteral("; ")), unknowns.join('\n')));
        ++row;
    }
    setCurrentCell(-1, -1);
    resizeColumnsToContents();
}
