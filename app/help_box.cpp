#include "app/help_box.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "ui/named_widget.h"

namespace {

struct KeyRow {
    QString keys;
    QString what;
};

QList<KeyRow> keyRows(const QStringList& pages) {
    QList<KeyRow> rows;
    for (int index = 0; index < pages.size(); ++index) {
        rows.append({QStringLiteral("Ctrl+%1").arg(index + 1),
                     QStringLiteral("第 %1 页：%2").arg(index + 1).arg(pages[index])});
    }
    rows.append({QStringLiteral("Ctrl+Shift+1"), QStringLiteral("读写状态")});
    rows.append(
        {QStringLiteral("Ctrl+Shift+2"), QStringLiteral("USB数据调试状态（日志中显示收发的帧）")});
    rows.append({QStringLiteral("Ctrl+Shift+3"), QStringLiteral("自动检测卡状态")});
    return rows;
}

}  // namespace

TForm2::TForm2(const QStringList& pages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName("Form2");
    setWindowTitle(QStringLiteral("RFID"));

    auto* panel = named<QFrame>("Panel1", this);
    panel->setFrameShape(QFrame::StyledPanel);

    auto* title =
        named<QLabel>("Label1", QStringLiteral("USB 读卡器智能设置              "), panel);
    QFont large = title->font();
    large.setPixelSize(24);
    title->setFont(large);

    const QList<KeyRow> rows = keyRows(pages);
    auto* keys = named<QTableWidget>("ShortcutTable", static_cast<int>(rows.size()), 2, panel);
    keys->setHorizontalHeaderLabels(
        {QStringLiteral("快捷键"), QStringLiteral("显示的页面或切换的状态")});
    keys->verticalHeader()->hide();
    keys->setEditTriggers(QAbstractItemView::NoEditTriggers);
    keys->setSelectionMode(QAbstractItemView::NoSelection);
    keys->setFocusPolicy(Qt::NoFocus);
    for (int row = 0; row < rows.size(); ++row) {
        keys->setItem(row, 0, new QTableWidgetItem(rows[row].keys));
        keys->setItem(row, 1, new QTableWidgetItem(rows[row].what));
    }
    keys->resizeColumnsToContents();
    keys->horizontalHeader()->setStretchLastSection(true);
    keys->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);

    auto* expert = named<QLabel>(
        "Label2", QStringLiteral("启动参数 --expert 显示全部页面的标签和第 1 页隐藏的分组。"),
        panel);

    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(title);
    panelLayout->addWidget(keys);
    panelLayout->addWidget(expert);

    auto* buttons = named<QDialogButtonBox>("Buttons", this);
    QPushButton* close = buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    close->setObjectName("CloseButton");
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addWidget(buttons);
}
