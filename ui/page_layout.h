#pragma once
// How pages lay out their controls, so that each row of a page is one line of its layout: a row
// of controls and captions at their natural widths, a separator line, a grid of rows whose last
// controls line up, a captioned box, and the scroll area that holds a page taller than the window.

#include <initializer_list>
#include <string_view>

class QBoxLayout;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QWidget;

// A caption, from UTF-8 text; the layout that takes it makes it a child of its widget.
QLabel* caption(const char* utf8, QWidget* parent = nullptr);

// One cell of a row: a control, or a caption given as its UTF-8 text.
class RowItem {
public:
    RowItem(QWidget* widget) : widget_(widget) {}
    RowItem(const char* utf8) : caption_(utf8) {}

    // The control, or a new caption.
    QWidget* widget() const;

private:
    QWidget* widget_ = nullptr;
    const char* caption_ = nullptr;
};

// Adds to `column` a row of `items` left to right at their natural widths, the space left over
// after the last.
void addRow(QBoxLayout* column, std::initializer_list<RowItem> items);

// A thin sunken line between two sections.
QFrame* separator(std::string_view name, QWidget* parent = nullptr);

// A box titled with UTF-8 text.
QGroupBox* captionedBox(std::string_view name, const char* title, QWidget* parent = nullptr);

// Lays `widgets` out side by side inside `box`, close to its edges.
void boxRow(QWidget* box, std::initializer_list<QWidget*> widgets);

// Rows of a grid: each row's items fill the columns from the left, and the row's last control
// (its button) goes in the last column, so that the buttons of short and long rows line up.
class GridRows {
public:
    GridRows(QGridLayout* grid, int columns) : grid_(grid), columns_(columns) {}

    void add(std::initializer_list<RowItem> items, QWidget* last = nullptr);

private:
    QGridLayout* grid_;
    int columns_;
    // An empty grid reports a row count of one, so the rows are counted here.
    int rows_ = 0;
};

// Puts `content` in a frameless scroll area that fills `page`: a page taller than the window
// scrolls instead of squeezing its rows.
void fillWithScrolled(QWidget* page, QWidget* content);
