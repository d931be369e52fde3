#pragma once
// The table that shows an image grid: a fixed font, every row of one height and every byte
// column of one width, so that a card of hundreds of blocks scrolls without measuring a row.

#include <QTableView>
#include <string_view>

class ImageGridModel;

class ImageGridView final : public QTableView {
    Q_OBJECT
public:
    ImageGridView(std::string_view name, ImageGridModel* model, QWidget* parent = nullptr);

    ImageGridModel* gridModel() const { return model_; }

private:
    // After the model changed shape: the byte columns' and the text column's widths.
    void fitColumns();

    ImageGridModel* model_;
};
