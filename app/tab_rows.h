#pragma once
// The page control's tab header: the tabs shown in rows, as many to a row as the width holds,
// each of the tab width the window sets. A page whose tab is hidden keeps it hidden, except the
// current page's: its tab is always there and selected, so the header names the page shown.
// A click on a tab shows its page, as the page control's own tab would.

#include <QList>
#include <QWidget>

class QTabWidget;

class TabRows final : public QWidget {
    Q_OBJECT
public:
    // Stands for the tab bar of `pages`, which it hides.
    explicit TabRows(QTabWidget* pages, QWidget* parent = nullptr);

    void setTabWidth(int width);
    int tabWidth() const { return tabWidth_; }

    // The pages whose tabs are shown, in order.
    QList<int> shownTabs() const;
    // Where the tab of page `index` is drawn; empty when it is not shown.
    QRect tabRect(int index) const;
    int rowCount() const;

    // After a tab's visibility or text changed.
    void refresh();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int tabHeight() const;
    int tabsPerRow(int width) const;
    int rowsFor(int width) const;

    QTabWidget* pages_;
    int tabWidth_ = 100;
};
