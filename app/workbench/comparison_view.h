#pragma once
// Two card images side by side: the bytes that differ marked in both grids, a summary line, and
// "隐藏相同的行" to show only the rows that differ. The grids scroll together.

#include <QWidget>

#include "cards/common/card_image.h"
#include "cards/common/image_comparison.h"

class ImageGridModel;
class ImageGridView;
class QCheckBox;
class QLabel;

class ComparisonView final : public QWidget {
    Q_OBJECT
public:
    explicit ComparisonView(QWidget* parent = nullptr);

    // `leftName` and `rightName` say where each image came from (a file, the card read).
    void compare(const rfid::cards::CardImage& left, const QString& leftName,
                 const rfid::cards::CardImage& right, const QString& rightName);
    const rfid::cards::ImageComparison& comparison() const { return comparison_; }

private:
    void showRows();

    rfid::cards::ImageComparison comparison_;
    QLabel* summary_;
    QCheckBox* hideIdentical_;
    QLabel* leftName_;
    QLabel* rightName_;
    ImageGridModel* leftModel_;
    ImageGridModel* rightModel_;
    ImageGridView* leftView_;
    ImageGridView* rightView_;
};
