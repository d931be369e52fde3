#pragma once
// The grid of one card image: a row per block or page, a column per byte (hex, "??" for a byte
// the image does not know), the row as text, and the row's meaning from the family's
// annotations. Rows can be narrowed to some units (the differing ones of a comparison), and
// bytes can be marked as differing; the model never decides either, it is told.

#include <QAbstractTableModel>
#include <cstdint>
#include <optional>
#include <vector>

#include "cards/common/card_image.h"
#include "cards/common/image_annotations.h"
#include "cards/common/image_comparison.h"

class ImageGridModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void show(rfid::cards::CardImage image, rfid::cards::ImageAnnotations annotations);
    void clear();
    const std::optional<rfid::cards::CardImage>& image() const { return image_; }
    const rfid::cards::ImageAnnotations& annotations() const { return annotations_; }

    // Marks the bytes of these units as differing; units not named differ in nothing.
    void markDifferences(const std::vector<rfid::cards::UnitDifference>& units);
    // Shows only these units' rows, in the order given, or every row again.
    void showOnly(std::vector<int> units);
    void showAll();

    // The unit row `row` shows.
    int unitAt(int row) const;
    int textColumn() const;
    int roleColumn() const;
    int meaningColumn() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    int unitBytes() const;
    bool differs(int unit, int byte) const;

    std::optional<rfid::cards::CardImage> image_;
    rfid::cards::ImageAnnotations annotations_;
    // Per unit, a bit per byte that differs (a unit holds at most 32 bytes, see iso15693).
    std::vector<std::uint64_t> differing_;
    // The units shown, when not all are.
    std::optional<std::vector<int>> shown_;
};
