#include "app/workbench/image_grid_view.h"

#include <QFontDatabase>
#include <QHeaderView>

#include "app/workbench/image_grid_model.h"

ImageGridView::ImageGridView(std::string_view name, ImageGridModel* model, QWidget* parent)
    : QTableView(parent), model_(model) {
    setObjectName(QLatin1String(name.data(), static_cast<qsizetype>(name.size())));
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setModel(model);
    setWordWrap(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    QHeaderView* rows = verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(fontMetrics().height() + 6);
    rows->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QHeaderView* columns = horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Fixed);
    columns->setStretchLastSection(true);
    connect(model, &QAbstractItemModel::modelReset, this, &ImageGridView::fitColumns);
}

void ImageGridView::fitColumns() {
    const QFontMetrics metrics = fontMetrics();
    const int byteWidth = metrics.horizontalAdvance(QStringLiteral("WW")) + 10;
    for (int column = 0; column < model_->textColumn(); ++column) {
        setColumnWidth(column, byteWidth);
    }
    const int bytes = model_->textColumn();
    setColumnWidth(model_->textColumn(), metrics.horizontalAdvance(QLatin1Char('W')) * bytes + 16);
    setColumnWidth(model_->roleColumn(),
                   metrics.horizontalAdvance(QStringLiteral("能力容器")) + 16);
}
