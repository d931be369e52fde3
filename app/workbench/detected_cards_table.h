#pragma once
// The cards a detection found, a row each: family, kind, UID, what is known of the card and
// what could not be told. Choosing a row tells which card it was.

#include <QTableWidget>
#include <vector>

#include "cards/common/detected_card.h"

class DetectedCardsTable final : public QTableWidget {
    Q_OBJECT
public:
    explicit DetectedCardsTable(QWidget* parent = nullptr);

    // Lists `cards`, none chosen.
    void list(const std::vector<rfid::cards::DetectedCard>& cards);

signals:
    // The operator chose the card listed at `index`.
    void chosen(int index);
};
