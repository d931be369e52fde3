#include "settings/system_commands_page.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "settings/system_commands.h"
#include "settings/wait_time.h"
#include "ui/editable_list.h"
#include "ui/named_widget.h"

namespace {

std::string field(const QLineEdit* edit) {
    return edit->text().toStdString();
}

}  // namespace

SystemCommandsPage::SystemCommandsPage(rfid::Session& session, QWidget* parent)
    : QWidget(parent),
      session_(session),
      GroupBox3(named<QGroupBox>("GroupBox3", QStringLiteral("系统命令"), this)),
      GroupBox11(named<QGroupBox>("GroupBox11", QStringLiteral("读卡器硬件状态切换"), this)),
      // A typed rate is sent as typed but never joins the list of rates the reader knows.
      ComboBox5(editableList("ComboBox5", qtTexts(rfid::kBaudRateTexts),
                             qtText(rfid::kDefaultBaudRateText), GroupBox3)),
      Edit4(named<QLineEdit>("Edit4", qtText(rfid::kDefaultAddressText), GroupBox3)),
      Edit9(named<QLineEdit>("Edit9", qtText(rfid::kDefaultSerialText), GroupBox3)),
      Edit30(named<QLineEdit>("Edit30", qtText(rfid::kDefaultPeriodText), GroupBox3)),
      Edit31(named<QLineEdit>("Edit31", qtText(rfid::kDefaultCountText), GroupBox3)),
      Edit11(named<QLineEdit>("Edit11", qtText(rfid::kDefaultPeriodText), GroupBox3)),
      Edit12(named<QLineEdit>("Edit12", qtText(rfid::kDefaultCountText), GroupBox3)),
      Edit33(named<QLineEdit>("Edit33", qtText(rfid::kDefaultPeriodText), GroupBox3)),
      Edit34(named<QLineEdit>("Edit34", qtText(rfid::kDefaultCountText), GroupBox3)),
      Edit22(named<QLineEdit>("Edit22", qtText(rfid::kDefaultWaitTime), GroupBox11)),
      Button12(named<QPushButton>("Button12", QStringLiteral("设置"), GroupBox3)),
      Button4(named<QPushButton>("Button4", QStringLiteral("读取"), GroupBox3)),
      Button11(named<QPushButton>("Button11", QStringLiteral("设置"), GroupBox3)),
      Button14(named<QPushButton>("Button14", QStringLiteral("读取"), GroupBox3)),
      Button13(named<QPushButton>("Button13", QStringLiteral("设置"), GroupBox3)),
      Button20(named<QPushButton>("Button20", QStringLiteral("设置"), GroupBox3)),
      Button23(named<QPushButton>("Button23", QStringLiteral("设置"), GroupBox3)),
      Button21(named<QPushButton>("Button21", QStringLiteral("设置"), GroupBox3)),
      Button52(named<QPushButton>("Button52", QStringLiteral("主动读卡"), GroupBox11)),
      Button53(named<QPushButton>("Button53", QStringLiteral("被动读卡"), GroupBox11)) {
    setObjectName("TabSheet4");
    ComboBox5->setToolTip(QStringLiteral("待设置的波特率"));
    Edit4->setToolTip(QStringLiteral("要设置的新地址 ,十六进制表示。"));
    // The captions take the style's accent colours, so they stay readable in every style.
    Button52->setStyleSheet(QStringLiteral("color: palette(link);"));
    Button53->setStyleSheet(QStringLiteral("color: palette(highlight);"));

    auto* grid = new QGridLayout(GroupBox3);
    addRow(grid, QStringLiteral("设置波特率:      "), ComboBox5,
           QStringLiteral("（要设置的波特率）              "), nullptr, {}, Button12);
    addRow(grid, QStringLiteral("读取机器ID号:         "), nullptr, {}, nullptr, {}, Button4);
    addRow(grid, QStringLiteral("重设置机器ID号：    "), Edit4, QStringLiteral("（范围0~FF）  "),
           nullptr, {}, Button11);
    addRow(grid, QStringLiteral("读取机器的序列号：    "), nullptr, {}, nullptr, {}, Button14);
    addRow(grid, QStringLiteral("重设置机器序列号：     "), Edit9, QStringLiteral("8个字节     "),
           nullptr, {}, Button13);
    addRow(grid, QStringLiteral("led的控制："), Edit30, QStringLiteral("  周期      "), Edit31,
           QStringLiteral("次数     "), Button20);
    addRow(grid, QStringLiteral("led-R 的控制："), Edit11, QStringLiteral("  周期      "), Edit12,
           QStringLiteral("次数     "), Button23);
    addRow(grid, QStringLiteral("buzzer的控制："), Edit33, QStringLiteral("  周期        "), Edit34,
           QStringLiteral("次数     "), Button21);
    grid->setColumnMinimumWidth(1, 200);
    grid->setColumnStretch(1, 1);

    auto* hardware = new QGridLayout(GroupBox11);
    hardware->addWidget(new QLabel(QStringLiteral("读卡器硬件状态切换：      "), GroupBox11), 0, 0);
    hardware->addWidget(Button52, 0, 1);
    hardware->addWidget(Button53, 0, 2);
    hardware->addWidget(new QLabel(QStringLiteral("程序等待时间：   "), GroupBox11), 1, 0);
    hardware->addWidget(Edit22, 1, 1);
    hardware->addWidget(new QLabel(QStringLiteral("毫秒（ms）"), GroupBox11), 1, 2);
    hardware->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox3);
    layout->addWidget(GroupBox11);
    layout->addStretch();

    connect(Button12, &QPushButton::clicked, this, &SystemCommandsPage::Button12Click);
    connect(Button4, &QPushButton::clicked, this, &SystemCommandsPage::Button4Click);
    connect(Button11, &QPushButton::clicked, this, &SystemCommandsPage::Button11Click);
    connect(Button14, &QPushButton::clicked, this, &SystemCommandsPage::Button14Click);
    connect(Button13, &QPushButton::clicked, this, &SystemCommandsPage::Button13Click);
    connect(Button20, &QPushButton::clicked, this, &SystemCommandsPage::Button20Click);
    connect(Button23, &QPushButton::clicked, this, &SystemCommandsPage::Button23Click);
    connect(Button21, &QPushButton::clicked, this, &SystemCommandsPage::Button21Click);
    connect(Button52, &QPushButton::clicked, this, &SystemCommandsPage::Button52Click);
    connect(Button53, &QPushButton::clicked, this, &SystemCommandsPage::Button53Click);
    connect(Edit22, &QLineEdit::textChanged, this, &SystemCommandsPage::Edit22Change);
}

void SystemCommandsPage::addRow(QGridLayout* grid, const QString& label, QWidget* input,
                                const QString& after, QWidget* second, const QString& secondAfter,
                                QPushButton* button) {
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(label, GroupBox3), row, 0);
    if (input != nullptr) {
        grid->addWidget(input, row, 1);
        grid->addWidget(new QLabel(after, GroupBox3), row, 2);
    }
    if (second != nullptr) {
        grid->addWidget(second, row, 3);
        grid->addWidget(new QLabel(secondAfter, GroupBox3), row, 4);
    }
    grid->addWidget(button, row, 5);
}

void SystemCommandsPage::Button12Click() {
    session_.run(rfid::setBaudRate(ComboBox5->currentText().toStdString()));
}

void SystemCommandsPage::Button4Click() {
    session_.run(rfid::readAddress());
}

void SystemCommandsPage::Button11Click() {
    session_.run(rfid::setAddress(field(Edit4)));
}

void SystemCommandsPage::Button14Click() {
    session_.run(rfid::readSerialNumber());
}

void SystemCommandsPage::Button13Click() {
    session_.run(rfid::setSerialNumber(field(Edit9)));
}

void SystemCommandsPage::Button20Click() {
    session_.run(rfid::setLed(field(Edit30), field(Edit31)));
}

void SystemCommandsPage::Button23Click() {
    session_.run(rfid::setLedR(field(Edit11), field(Edit12)));
}

void SystemCommandsPage::Button21Click() {
    session_.run(rfid::setBuzzer(field(Edit33), field(Edit34)));
}

void SystemCommandsPage::Button52Click() {
    session_.run(rfid::activeReading());
}

void SystemCommandsPage::Button53Click() {
    session_.run(rfid::passiveReading());
}

void SystemCommandsPage::Edit22Change() {
    const QString kept = qtText(rfid::waitTimeText(Edit22->text().toStdString()));
    if (kept != Edit22->text()) {
        Edit22->setText(kept);
    }
}
