#include "settings/system_commands_page.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>

#include "settings/system_commands.h"
#include "settings/wait_time.h"
#include "ui/control_text.h"
#include "ui/editable_list.h"
#include "ui/named_widget.h"
#include "ui/page_layout.h"
#include "ui/whole_bytes_hint.h"

namespace {

// Caption, field, its after-text, a second field, its after-text, and the button.
constexpr int kCommandColumns = 6;
// Caption, two controls or a field and its after-text.
constexpr int kHardwareColumns = 3;

}  // namespace

SystemCommandsPage::SystemCommandsPage(rfid::Session& session, QWidget* parent)
    : QWidget(parent),
      session_(session),
      GroupBox3(captionedBox("GroupBox3", "系统命令", this)),
      GroupBox11(captionedBox("GroupBox11", "读卡器硬件状态切换", this)),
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
    GridRows commands(grid, kCommandColumns);
    commands.add({"设置波特率:      ", ComboBox5, "（要设置的波特率）              "}, Button12);
    commands.add({"读取机器ID号:         "}, Button4);
    commands.add({"重设置机器ID号：    ", Edit4, "（范围0~FF）  "}, Button11);
    commands.add({"读取机器的序列号：    "}, Button14);
    commands.add({"重设置机器序列号：     ", Edit9, "8个字节     "}, Button13);
    commands.add({"led的控制：", Edit30, "  周期      ", Edit31, "次数     "}, Button20);
    commands.add({"led-R 的控制：", Edit11, "  周期      ", Edit12, "次数     "}, Button23);
    commands.add({"buzzer的控制：", Edit33, "  周期        ", Edit34, "次数     "}, Button21);
    grid->setColumnMinimumWidth(1, 200);
    grid->setColumnStretch(1, 1);

    auto* hardware = new QGridLayout(GroupBox11);
    GridRows states(hardware, kHardwareColumns);
    states.add({"读卡器硬件状态切换：      ", Button52, Button53});
    states.add({"程序等待时间：   ", Edit22, "毫秒（ms）"});
    hardware->setColumnStretch(kHardwareColumns, 1);

    // The fields that hold decimal numbers, not hex bytes.
    markNumberField(ComboBox5);
    markNumberField(Edit22);

    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(GroupBox3);
    layout->addWidget(GroupBox11);
    layout->addStretch();
    fillWithScrolled(this, content);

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

void SystemCommandsPage::Button12Click() {
    session_.run(rfid::setBaudRate(textOf(ComboBox5)));
}

void SystemCommandsPage::Button4Click() {
    session_.run(rfid::readAddress());
}

void SystemCommandsPage::Button11Click() {
    session_.run(rfid::setAddress(textOf(Edit4)));
}

void SystemCommandsPage::Button14Click() {
    session_.run(rfid::readSerialNumber());
}

void SystemCommandsPage::Button13Click() {
    session_.run(rfid::setSerialNumber(textOf(Edit9)));
}

void SystemCommandsPage::Button20Click() {
    session_.run(rfid::setLed(textOf(Edit30), textOf(Edit31)));
}

void SystemCommandsPage::Button23Click() {
    session_.run(rfid::setLedR(textOf(Edit11), textOf(Edit12)));
}

void SystemCommandsPage::Button21Click() {
    session_.run(rfid::setBuzzer(textOf(Edit33), textOf(Edit34)));
}

void SystemCommandsPage::Button52Click() {
    session_.run(rfid::activeReading());
}

void SystemCommandsPage::Button53Click() {
    session_.run(rfid::passiveReading());
}

void SystemCommandsPage::Edit22Change() {
    const QString kept = qtText(rfid::waitTimeText(textOf(Edit22)));
    if (kept != Edit22->text()) {
        Edit22->setText(kept);
    }
}
