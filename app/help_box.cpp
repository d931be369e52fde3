#include "app/help_box.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>

#include "ui/named_widget.h"

TForm2::TForm2(QWidget* parent)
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

    auto* keys = named<QLabel>("Label2",
                               QStringLiteral("快捷键：\n"
                                              "  Ctrl+1 … Ctrl+6        显示第 1 … 6 页\n"
                                              "  Ctrl+Shift+1           读写状态\n"
                                              "  Ctrl+Shift+2           USB数据调试状态\n"
                                              "  Ctrl+Shift+3           自动检测卡状态\n"
                                              "启动参数 --expert 显示全部页面和隐藏的分组。"),
                               panel);

    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(title);
    panelLayout->addWidget(keys);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
}
