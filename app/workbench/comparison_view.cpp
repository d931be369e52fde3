#include "app/workbench/comparison_view.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QScrollBar>

#include "app/workbench/image_grid_model.h"
#include "app/workbench/image_grid_view.h"
#include "cards/card_annotations.h"
#include "ui/named_widget.h"

ComparisonView::ComparisonView(QWidget* parent)
    : QWidget(parent),
      summary_(named<QLabel>("WorkbenchCompareSummary")),
      hideIdentical_(named<QCheckBox>("WorkbenchHideIdentical", QStringLiteral("隐藏相同的行"))),
      leftName_(named<QLabel>("WorkbenchCompareLeftName")),
      rightName_(named<QLabel>("WorkbenchCompareRightName")),
      leftModel_(new ImageGridModel(this)),
      rightModel_(new ImageGridModel(this)),
      leftView_(new ImageGridView("WorkbenchCompareLeft", leftModel_)),
      rightView_(new ImageGridView("WorkbenchCompareRight", rightModel_)) {
    setObjectName("WorkbenchComparison");
    summary_->setWordWrap(true);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    for (QLabel* name : {leftName_, rightName_}) {
        name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    auto* top = new QHBoxLayout;
    top->addWidget(summary_, 1);
    top->addWidget(hideIdentical_);
    auto* sides = new QHBoxLayout;
    for (const auto& [name, view] : {std::pair{leftName_, leftView_}, {rightName_, rightView_}}) {
        auto* side = new QVBoxLayout;
        side->addWidget(name);
        side->addWidget(view, 1);
        sides->addLayout(side, 1);
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(top);
    column->addLayout(sides, 1);

    // Row n of one side is row n of the other: they move as one.
    QScrollBar* leftBar = leftView_->verticalScrollBar();
    QScrollBar* rightBar = rightView_->verticalScrollBar();
    connect(leftBar, &QScrollBar::valueChanged, rightBar, &QScrollBar::setValue);
    connect(rightBar, &QScrollBar::valueChanged, leftBar, &QScrollBar::setValue);
    connect(hideIdentical_, &QCheckBox::toggled, this, &ComparisonView::showRows);
}

void ComparisonView::compare(const rfid::cards::CardImage& left, const QString& leftName,
                             const rfid::cards::CardImage& right, const QString& rightName) {
    comparison_ = rfid::cards::compareImages(left, right);
    leftModel_->show(left, rfid::cards::annotateImage(left));
    rightModel_->show(right, rfid::cards::annotateImage(right));
    leftModel_->markDifferences(comparison_.units);
    rightModel_->markDifferences(comparison_.units);
    leftName_->setText(QStringLiteral("左：%1（%2）").arg(leftName, qtText(left.shape.label)));
    rightName_->setText(QStringLiteral("右：%1（%2）").arg(rightName, qtText(right.shape.label)));
    QString summary = qtText(rfid::cards::comparisonSummary(left, comparison_));
    if (!comparison_.sameShape) {
        summary = qtText(comparison_.shapeNote) + QStringLiteral("; ") + summary;
    }
    summary_->setText(summary);
    showRows();
}

void ComparisonView::showRows() {
    if (!hideIdentical_->isChecked()) {
        leftModel_->showAll();
        rightModel_->showAll();
        return;
    }
    std::vector<int> units;
    for (const rfid::cards::UnitDifference& unit : comparison_.units) {
        units.push_back(unit.unit);
    }
    leftModel_->showOnly(units);
    rightModel_->showOnly(units);
}
