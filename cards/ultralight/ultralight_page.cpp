#include "cards/ultralight/ultralight_page.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "ui/control_text.h"
#include "ui/named_widget.h"
#include "ui/page_layout.h"
#include "ui/pick_list.h"
#include "ui/radio_pair.h"

namespace {

using namespace rfid::ultralight;

constexpr int kReadStartRow = 0;   // "00"
constexpr int kWriteStartRow = 4;  // "04"

}  // namespace

UltralightPage::UltralightPage(const PageContext& context, QWidget* parent)
    : Page(parent),
      context_(context),
      GroupBox23(requestModePair("GroupBox23", "Uli", "Ula")),
      Button55(named<QPushButton>("Button55", QStringLiteral("Read"))),
      CheckBox8(named<QCheckBox>("CheckBox8", QStringLiteral("连续读      "))),
      Button17(named<QPushButton>("Button17", QStringLiteral("Halt"))),
      ListBox1(pickList("ListBox1", qtTexts(pageEntries()), kReadStartRow)),
      GroupBox24(requestModePair("GroupBox24", "Ulii", "Ulaa")),
      Button18(named<QPushButton>("Button18", QStringLiteral("读卡"))),
      CheckBox9(named<QCheckBox>("CheckBox9", QStringLiteral("连续读      "))),
      ListBox2(pickList("ListBox2", qtTexts(pageEntries()), kWriteStartRow)),
      Edit56(named<QLineEdit>("Edit56", qtText(kDefaultWriteData))),
      GroupBox25(requestModePair("GroupBox25", "Uliii", "Ulaaa")),
      Button54(named<QPushButton>("Button54", QStringLiteral("Write"))),
      CheckBox10(named<QCheckBox>("CheckBox10", QStringLiteral("连续写      "))),
      continuousSerialNumber_(context.session, context.errors,
                              {CheckBox8, context.waitTime, {{Button55, LoopWait::Delay, 10}}}),
      continuousRead_(context.session, context.errors,
                      {CheckBox9, context.waitTime, {{Button18, LoopWait::Delay, 50}}}),
      continuousWrite_(context.session, context.errors,
                       {CheckBox10, context.waitTime, {{Button54, LoopWait::Delayy, 100}}}) {
    setObjectName("TabSheet3");

    for (PickList* list : {ListBox1, ListBox2}) {
        list->setFixedSize(64, 120);
    }
    Edit56->setMinimumWidth(140);

    auto* content = new QWidget;
    auto* sections = new QVBoxLayout(content);

    auto* card = named<QGroupBox>("GroupBox6");
    auto* cardRows = new QVBoxLayout(card);
    addRow(cardRows, {GroupBox23, "Read  Card series number:  ", Button55, CheckBox8});
    cardRows->addWidget(separator("Panel16"));
    addRow(cardRows, {"Halt:", Button17});
    cardRows->addWidget(separator("Panel9"));
    sections->addWidget(card);

    auto* readWrite = captionedBox("GroupBox18", "Ultralight 卡读写");
    auto* halves = new QHBoxLayout(readWrite);
    auto* read = captionedBox("GroupBox19", " 读卡 ");
    auto* readRows = new QVBoxLayout(read);
    addRow(readRows, {"扇区：", ListBox1});
    addRow(readRows, {GroupBox24, Button18, CheckBox9});
    auto* write = captionedBox("GroupBox20", " 写卡 ");
    auto* writeRows = new QVBoxLayout(write);
    addRow(writeRows, {"扇区：", ListBox2, Edit56});
    addRow(writeRows, {GroupBox25, Button54, CheckBox10});
    halves->addWidget(read);
    halves->addWidget(write);
    sections->addWidget(readWrite);
    sections->addStretch();
    fillWithScrolled(this, content);

    connect(Button55, &QPushButton::clicked, this, &UltralightPage::Button55Click);
    connect(Button17, &QPushButton::clicked, this, &UltralightPage::Button17Click);
    connect(Button18, &QPushButton::clicked, this, &UltralightPage::Button18Click);
    connect(Button54, &QPushButton::clicked, this, &UltralightPage::Button54Click);
    connect(CheckBox8, &QCheckBox::clicked, this, &UltralightPage::CheckBox8Click);
    connect(CheckBox9, &QCheckBox::clicked, this, &UltralightPage::CheckBox9Click);
    connect(CheckBox10, &QCheckBox::clicked, this, &UltralightPage::CheckBox10Click);
}

std::vector<QCheckBox*> UltralightPage::boxesClearedOnPageChange() const {
    return {CheckBox8, CheckBox9, CheckBox10};
}

void UltralightPage::Button55Click() {
    context_.session.run(readSerialNumber(GroupBox23->secondChosen()));
}

void UltralightPage::Button17Click() {
    context_.session.run(haltCard());
}

void UltralightPage::Button18Click() {
    context_.session.run(readPages({GroupBox24->secondChosen(), textOf(ListBox1)}));
}

void UltralightPage::Button54Click() {
    context_.session.run(writePage({GroupBox25->secondChosen(), textOf(ListBox2), textOf(Edit56)}));
}

void UltralightPage::CheckBox8Click() {
    continuousSerialNumber_.run();
}

void UltralightPage::CheckBox9Click() {
    continuousRead_.run();
}

void UltralightPage::CheckBox10Click() {
    continuousWrite_.run();
}

Page* createUltralightPage(const PageContext& context) {
    return new UltralightPage(context);
}
