#include "app/communication_group.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "app/serial_port.h"
#include "settings/system_commands.h"
#include "ui/error_reporter.h"
#include "ui/named_widget.h"
#include "ui/start_entry.h"

CommunicationGroup::CommunicationGroup(rfid::Session& session, ErrorReporter& errors,
                                       QWidget* parent)
    : QGroupBox(QStringLiteral("通讯信息"), parent),
      session_(session),
      errors_(errors),
      Comm1(new SerialPort(session, this)),
      ComboBox1(named<QComboBox>("ComboBox1", this)),
      ComboBox2(named<QComboBox>("ComboBox2", this)),
      setadd(named<QComboBox>("setadd", this)),
      Button1(named<QPushButton>("Button1", QStringLiteral("COM打开"), this)),
      Button2(named<QPushButton>("Button2", QStringLiteral("COM关闭"), this)) {
    setObjectName("GroupBox1");

    for (std::string_view rate : rfid::kBaudRateTexts) {
        ComboBox2->addItem(qtText(rate));
    }
    // 00 to 20 as two lower-case hex digits: the text goes into the frame unchanged.
    for (int address = 0; address <= 0x20; ++address) {
        setadd->addItem(QStringLiteral("%1").arg(address, 2, 16, QLatin1Char('0')));
    }
    // Address 00 and 9600 baud, selected when the window is created.
    setStartEntry(setadd, 0);
    setStartEntry(ComboBox2, 0);
    connect(setadd, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { session_.setadd = text.toStdString(); });
    session_.setadd = setadd->currentText().toStdString();

    connect(Button1, &QPushButton::clicked, this, &CommunicationGroup::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &CommunicationGroup::Button2Click);
    // Only the operator's choices reopen the port, not the defaults selected at start.
    connect(ComboBox1, &QComboBox::activated, this, &CommunicationGroup::ComboBox1Change);
    connect(ComboBox2, &QComboBox::activated, this, &CommunicationGroup::ComboBox2Change);
    connect(Comm1, &SerialPort::lost, this, [this](const QString& reason) {
        Button2Click();
        errors_.report(QStringLiteral("串口 %1 已断开：%2").arg(Comm1->commName(), reason));
    });

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("通讯COM口："), this), 0, 0);
    layout->addWidget(ComboBox1, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("波特率选择："), this), 1, 0);
    layout->addWidget(ComboBox2, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("当前机器ID号：  "), this), 2, 0);
    layout->addWidget(setadd, 2, 1);
    layout->addWidget(Button1, 0, 2);
    layout->addWidget(Button2, 1, 2);
}

void CommunicationGroup::Button1Click() {
    QString error;
    if (!Comm1->open(&error)) {
        errors_.report(error);
        return;
    }
    Button1->setEnabled(false);
    Button2->setEnabled(true);
}

void CommunicationGroup::Button2Click() {
    Comm1->close();
    Button2->setEnabled(false);
    Button1->setEnabled(true);
}

void CommunicationGroup::ComboBox1Change() {
    // A listed port carries its name beside the text shown; a typed path is its own name.
    const QVariant name = ComboBox1->currentData();
    Comm1->setCommName(name.isValid() ? name.toString() : ComboBox1->currentText());
    Button2Click();
    Button1Click();
}

void CommunicationGroup::ComboBox2Change() {
    Comm1->setBaudRate(ComboBox2->currentText().toInt());
    Button2Click();
    Button1Click();
}

void CommunicationGroup::GetCom(const QStringList& alsoListed) {
    ComboBox1->clear();
    for (const SerialPort::ListedPort& port : SerialPort::probe()) {
        ComboBox1->addItem(
            port.holder == 0
                ? port.name
                : QStringLiteral("%1（被其他程序占用，进程 %2）").arg(port.name).arg(port.holder),
            port.name);
    }
    for (const QString& path : alsoListed) {
        ComboBox1->addItem(path, path);
    }
    // The list would show its first entry as chosen, yet the port keeps its name until the
    // operator picks one: show no choice, so the list never names a port that is not the one
    // "COM打开" opens.
    ComboBox1->setCurrentIndex(-1);
}

void CommunicationGroup::selectAddressEntry(int entry) {
    setadd->setCurrentIndex(entry);
}
