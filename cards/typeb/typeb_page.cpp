#include "cards/typeb/typeb_page.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "cards/typeb/send_data.h"
#include "ui/control_text.h"
#include "ui/named_widget.h"
#include "ui/page_layout.h"

using namespace rfid::typeb;

namespace {

QLineEdit* field(std::string_view name, std::string_view text, const char* toolTip) {
    auto* edit = named<QLineEdit>(name, qtText(text));
    edit->setToolTip(QString::fromUtf8(toolTip));
    return edit;
}

QPushButton* disabledButton(std::string_view name, const char* caption) {
    auto* button = named<QPushButton>(name, QString::fromUtf8(caption));
    button->setEnabled(false);
    return button;
}

}  // namespace

TypeBPage::TypeBPage(const PageContext& context, QWidget* parent)
    : Page(parent),
      context_(context),
      CheckBox11(named<QCheckBox>("CheckBox11", QStringLiteral("连续读      "))),
      Button31(named<QPushButton>("Button31", QStringLiteral("卡请求"))),
      Button32(disabledButton("Button32", "防冲突")),
      Edit76(field("Edit76", kDefaultPupi, "insert card number")),
      Button33(named<QPushButton>("Button33", QStringLiteral("Attrib"))),
      Button34(disabledButton("Button34", "复位卡")),
      Edit77(field("Edit77", kDefaultSendData, "data")),
      Button36(named<QPushButton>("Button36", QStringLiteral("发送数据"))),
      CheckBox13(named<QCheckBox>("CheckBox13", QStringLiteral("连续读      "))),
      Button19(named<QPushButton>("Button19", QStringLiteral("读取"))),
      CheckBox14(named<QCheckBox>("CheckBox14", QStringLiteral("连续读      "))),
      Button22(named<QPushButton>("Button22", QStringLiteral("读取"))),
      continuousRequest_(context.session, context.errors,
                         {CheckBox11, context.waitTime, {{Button31, LoopWait::Delay, 10}}}),
      continuousNumber_(context.session, context.errors,
                        {CheckBox13, context.waitTime, {{Button19, LoopWait::Delayy, 0}}}),
      continuousFileIdentifier_(context.session, context.errors,
                                {CheckBox14, context.waitTime, {{Button22, LoopWait::Delayy, 0}}}) {
    setObjectName("TabSheet5");
    Edit76->setMinimumWidth(170);
    Edit77->setMinimumWidth(340);

    auto* content = new QWidget;
    auto* sections = new QVBoxLayout(content);

    auto* commands = captionedBox("GroupBox21", "ISO14443 Type-B Commands");
    auto* commandRows = new QVBoxLayout(commands);
    addRow(commandRows, {CheckBox11, Button31});
    commandRows->addWidget(separator("Panel76"));
    addRow(commandRows, {Button32});
    commandRows->addWidget(separator("Panel79"));
    addRow(commandRows, {"请输入卡ID号码：         ", Edit76, Button33});
    commandRows->addWidget(separator("Panel75"));
    addRow(commandRows, {Button34});
    commandRows->addWidget(separator("Panel89"));
    addRow(commandRows, {"数据：    ", Edit77, Button36});
    sections->addWidget(commands);

    auto* identity = captionedBox("GroupBox22", "第二代居民身份证");
    auto* identityRows = new QVBoxLayout(identity);
    addRow(identityRows, {"读身份证ID号：     ", CheckBox13, Button19});
    addRow(identityRows, {"读身份证文件ID号：   ", CheckBox14, Button22});
    sections->addWidget(identity);
    sections->addStretch();
    fillWithScrolled(this, content);

    connect(Button31, &QPushButton::clicked, this, &TypeBPage::Button31Click);
    connect(Button32, &QPushButton::clicked, this, &TypeBPage::Button32Click);
    connect(Button33, &QPushButton::clicked, this, &TypeBPage::Button33Click);
    connect(Button34, &QPushButton::clicked, this, &TypeBPage::Button34Click);
    connect(Button36, &QPushButton::clicked, this, &TypeBPage::Button36Click);
    connect(Button19, &QPushButton::clicked, this, &TypeBPage::Button19Click);
    connect(Button22, &QPushButton::clicked, this, &TypeBPage::Button22Click);
    connect(CheckBox11, &QCheckBox::clicked, this, &TypeBPage::CheckBox11Click);
    connect(CheckBox13, &QCheckBox::clicked, this, &TypeBPage::CheckBox13Click);
    connect(CheckBox14, &QCheckBox::clicked, this, &TypeBPage::CheckBox14Click);
}

std::vector<QCheckBox*> TypeBPage::boxesClearedOnPageChange() const {
    // The identity card's two loops go on across a page change.
    return {CheckBox11};
}

void TypeBPage::receiveUid(const QString& pupi) {
    Edit76->setText(pupi);
}

void TypeBPage::Button31Click() {
    context_.session.run(cardRequest());
}

void TypeBPage::Button32Click() {
    context_.session.run(cardRequest());
}

void TypeBPage::Button33Click() {
    context_.session.run(attrib(textOf(Edit76)));
}

void TypeBPage::Button34Click() {
    if (context_.session.run(resetCard()) == rfid::Outcome::Success) {
        Edit76->setText(qtText(resetSerial(context_.session.ReceivedHex)));
    }
}

void TypeBPage::Button36Click() {
    context_.session.run(sendData(textOf(Edit77)));
}

void TypeBPage::Button19Click() {
    context_.session.run(identityNumber());
}

void TypeBPage::Button22Click() {
    context_.session.run(fileIdentifier());
}

void TypeBPage::CheckBox11Click() {
    continuousRequest_.run();
}

void TypeBPage::CheckBox13Click() {
    continuousNumber_.run();
}

void TypeBPage::CheckBox14Click() {
    continuousFileIdentifier_.run();
}

Page* createTypeBPage(const PageContext& context) {
    return new TypeBPage(context);
}
