#include "app/help_box.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>

TForm2::TForm2(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName("Form2");
    setWindowTitle(QStringLiteral("RFID"));

    auto* panel = new QFrame(this);
    panel->setObjectName("Panel1");
    panel->setFrameShape(QFrame::StyledPanel);

    auto* title = new QLabel(QStringLiteral("USB 读卡器智能设置              "), panel);
    title->setObjectName("Label1");
    QFont large = title->font();
    large.setPixelSize(24);
    title->setFont(large);

    auto* keys = new QLabel(QStringLiteral("快捷键：\n"
                                           "  Ctrl+1 … Ctrl+6        显示第 1 … 6 页\n"
                                           "  Ctrl+Shift+1           读写状态\n"
                                           "  Ctrl+Shift+2           USB数据调试状态\n"
                                           "  Ctrl+Shift+3           自动检测卡状态\n"
                                           "启动参数 --expert 显示全部页面和隐藏的分组。"),
                            panel);
    keys->setObjectName("Label2");

    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(title);
    panelLayout->addWidget(keys);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
}
