#include "cards/mifare/mifare_page.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "cards/mifare/trailer_guard.h"
#include "ui/control_text.h"
#include "ui/editable_list.h"
#include "ui/irreversible_write.h"
#include "ui/named_widget.h"
#include "ui/page_layout.h"
#include "ui/radio_pair.h"

namespace {

using namespace rfid::mifare;

// The entry of setadd that each address button selects: address 10 or 11.
constexpr int kAddress10Entry = 0x10;
constexpr int kAddress11Entry = 0x11;

QString lockQuestion(const std::vector<int>& blocks) {
    QStringList names;
    for (const int block : blocks) {
        names.append(QStringLiteral("%1（十六进制 %2）")
                         .arg(block)
                         .arg(block, 2, 16, QLatin1Char('0'))
                         .toUpper());
    }
    return QStringLiteral(
               "要写入的扇区控制块 %1 的访问控制字节与其取反副本不符。\n"
               "写入后卡片将永久拒绝该扇区的认证，扇区无法再读写。\n\n仍要写入吗？")
        .arg(names.join(QStringLiteral("、")));
}

}  // namespace

MifarePage::MifarePage(const PageContext& context, QWidget* parent)
    : Page(parent),
      context_(context),
      GroupBox7(requestModePair("GroupBox7", "reqi", "reqa")),
      GroupBox8(keyPair("GroupBox8", "keya", "keyb")),
      ComboBox3(editableList("ComboBox3", qtTexts(startBlockEntries()), qtText(kDefaultReadStart))),
      ComboBox6(editableList("ComboBox6", qtTexts(kBlockCounts), qtText(kDefaultReadCount))),
      ComboBox4(editableList("ComboBox4", qtTexts(kKeyPresets), qtText(kDefaultKey))),
      Button8(named<QPushButton>("Button8", QStringLiteral("读卡"))),
      CheckBox2(named<QCheckBox>("CheckBox2", QStringLiteral("连续读      "))),
      RadioButton2(named<QRadioButton>("RadioButton2", QStringLiteral("10"))),
      RadioButton1(named<QRadioButton>("RadioButton1", QStringLiteral("11"))),
      CheckBox12(named<QCheckBox>("CheckBox12", QStringLiteral("CheckBox12"))),
      GroupBox9(requestModePair("GroupBox9", "reqii", "reqaa")),
      GroupBox10(keyPair("GroupBox10", "keyaa", "keybb")),
      ComboBox7(
          editableList("ComboBox7", qtTexts(startBlockEntries()), qtText(kDefaultWriteStart))),
      ComboBox8(editableList("ComboBox8", qtTexts(kBlockCounts), qtText(kDefaultWriteCount))),
      ComboBox9(editableList("ComboBox9", qtTexts(kKeyPresets), qtText(kDefaultKey))),
      Edit3(named<QLineEdit>("Edit3", qtText(kDefaultWriteData))),
      Button9(named<QPushButton>("Button9", QStringLiteral("写卡"))),
      CheckBox1(named<QCheckBox>("CheckBox1", QStringLiteral("连续写        "))),
      Button16(named<QPushButton>("Button16", QStringLiteral("Halt"))),
      Panel71(requestModePair("Panel71", "reql5", "reqa5")),
      Panel72(new RadioPair("Panel72", {"nohalt", "no halt"}, {"yeshalt", "halt"})),
      Button29(named<QPushButton>("Button29", QStringLiteral("读卡号"))),
      CheckBox4(named<QCheckBox>("CheckBox4", QStringLiteral("连续读        "))),
      Edit57(named<QLineEdit>("Edit57", qtText(kDefaultSector))),
      Edit59(named<QLineEdit>("Edit59", qtText(kDefaultInitialValue))),
      Edit58(named<QLineEdit>("Edit58", qtText(kDefaultKey))),
      GroupBox12(requestModePair("GroupBox12", "reqiii", "reqaaa")),
      GroupBox13(keyPair("GroupBox13", "keyaaa", "keybbb")),
      Button26(named<QPushButton>("Button26", QStringLiteral("初始化"))),
      Edit1(named<QLineEdit>("Edit1", qtText(kDefaultSector))),
      Edit2(named<QLineEdit>("Edit2", qtText(kDefaultValueChange))),
      Edit5(named<QLineEdit>("Edit5", qtText(kDefaultKey))),
      GroupBox14(requestModePair("GroupBox14", "reqiiii", "reqaaaa")),
      GroupBox15(keyPair("GroupBox15", "keyaaaa", "keybbbb")),
      Button10(named<QPushButton>("Button10", QStringLiteral("加值"))),
      Edit10(named<QLineEdit>("Edit10", qtText(kDefaultSector))),
      Edit8(named<QLineEdit>("Edit8", qtText(kDefaultValueChange))),
      Edit7(named<QLineEdit>("Edit7", qtText(kDefaultKey))),
      GroupBox16(requestModePair("GroupBox16", "reqiiiii", "reqaaaaa")),
      GroupBox17(keyPair("GroupBox17", "keyaaaaa", "keybbbbb")),
      Button15(named<QPushButton>("Button15", QStringLiteral("减值"))),
      continuousRead_(context.session, context.errors,
                      {CheckBox2, context.waitTime, {{Button8, LoopWait::Delayy, 0}}}),
      continuousWrite_(context.session, context.errors,
                       {CheckBox1, context.waitTime, {{Button9, LoopWait::Delayy, 10}}}),
      continuousCardNumber_(context.session, context.errors,
                            {CheckBox4, context.waitTime, {{Button29, LoopWait::Delay, 10}}}),
      writeThenRead_(context.session, context.errors,
                     {CheckBox12,
                      context.waitTime,
                      {{Button9, LoopWait::Delayy, 10}, {Button8, LoopWait::Delayy, 10}}}) {
    setObjectName("TabSheet2");

    for (QComboBox* list : {ComboBox3, ComboBox6, ComboBox7, ComboBox8}) {
        list->setFixedWidth(64);
    }
    for (QLineEdit* sector : {Edit57, Edit1, Edit10}) {
        sector->setFixedWidth(40);
    }
    for (QWidget* key :
         std::initializer_list<QWidget*>{ComboBox4, ComboBox9, Edit58, Edit5, Edit7}) {
        key->setMinimumWidth(170);
    }
    Edit3->setMinimumWidth(420);

    auto* content = new QWidget;
    auto* sections = new QVBoxLayout(content);
    auto* addresses = named<QGroupBox>("GroupBox26", content);
    boxRow(addresses, {RadioButton2, RadioButton1});

    sections->addWidget(separator("Panel3"));
    addRow(sections,
           {GroupBox7, GroupBox8, "起始块       ", ComboBox3, "块的数量     ", ComboBox6});
    addRow(sections, {"密钥       ", ComboBox4, Button8, CheckBox2, addresses, CheckBox12});
    sections->addWidget(separator("Panel1"));
    addRow(sections,
           {GroupBox9, GroupBox10, "起始地址        ", ComboBox7, "块的数量      ", ComboBox8});
    addRow(sections, {"密钥     ", ComboBox9, Button9, CheckBox1});
    addRow(sections, {"需要录入数据      ", Edit3});
    sections->addWidget(separator("Panel2"));
    addRow(sections, {"Halt命令：     ", Button16});
    sections->addWidget(separator("Panel8"));
    addRow(sections, {Panel71, Panel72, Button29, CheckBox4});
    sections->addWidget(separator("Panel4"));
    addRow(sections, {"扇区   ", Edit57, " 初始值  ", Edit59, "密钥     ", Edit58});
    addRow(sections, {GroupBox12, GroupBox13, Button26});
    sections->addWidget(separator("Panel5"));
    addRow(sections, {"扇区   ", Edit1, " 加值  ", Edit2, "密钥     ", Edit5});
    addRow(sections, {GroupBox14, GroupBox15, Button10});
    sections->addWidget(separator("Panel6"));
    addRow(sections, {"扇区   ", Edit10, " 减值  ", Edit8, "密钥     ", Edit7});
    addRow(sections, {GroupBox16, GroupBox17, Button15});
    sections->addWidget(separator("Panel7"));
    sections->addStretch();
    fillWithScrolled(this, content);

    connect(Button8, &QPushButton::clicked, this, &MifarePage::Button8Click);
    connect(Button9, &QPushButton::clicked, this, &MifarePage::Button9Click);
    connect(Button16, &QPushButton::clicked, this, &MifarePage::Button16Click);
    connect(Button29, &QPushButton::clicked, this, &MifarePage::Button29Click);
    connect(Button26, &QPushButton::clicked, this, &MifarePage::Button26Click);
    connect(Button10, &QPushButton::clicked, this, &MifarePage::Button10Click);
    connect(Button15, &QPushButton::clicked, this, &MifarePage::Button15Click);
    connect(CheckBox2, &QCheckBox::clicked, this, &MifarePage::CheckBox2Click);
    connect(CheckBox1, &QCheckBox::clicked, this, &MifarePage::CheckBox1Click);
    connect(CheckBox4, &QCheckBox::clicked, this, &MifarePage::CheckBox4Click);
    connect(CheckBox12, &QCheckBox::clicked, this, &MifarePage::CheckBox12Click);
    connect(RadioButton1, &QRadioButton::clicked, this, &MifarePage::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &MifarePage::RadioButton2Click);
}

std::vector<QCheckBox*> MifarePage::boxesClearedOnPageChange() const {
    // The combined write-and-read box stays ticked.
    return {CheckBox2, CheckBox1, CheckBox4};
}

BlockRead MifarePage::blockRead() const {
    return {{GroupBox7->secondChosen(), GroupBox8->secondChosen()},
            textOf(ComboBox6),
            textOf(ComboBox3),
            textOf(ComboBox4)};
}

BlockWrite MifarePage::blockWrite() const {
    return {{GroupBox9->secondChosen(), GroupBox10->secondChosen()},
            textOf(ComboBox8),
            textOf(ComboBox7),
            textOf(ComboBox9),
            textOf(Edit3)};
}

ValueChange MifarePage::valueChange(const RadioPair* request, const RadioPair* key,
                                    const QLineEdit* sector, const QLineEdit* keyField,
                                    const QLineEdit* value) const {
    return {{request->secondChosen(), key->secondChosen()},
            textOf(sector),
            textOf(keyField),
            textOf(value)};
}

bool MifarePage::writeAllowed(const rfid::Operation& write) {
    const std::vector<int> locked = trailersLockedByWrite(write.command);
    return locked.empty() || confirmIrreversibleWrite(context_, this, lockQuestion(locked));
}

void MifarePage::Button8Click() {
    context_.session.run(readBlocks(blockRead()));
}

void MifarePage::Button9Click() {
    const rfid::Operation write = writeBlocks(blockWrite());
    if (writeAllowed(write)) {
        context_.session.run(write);
    }
}

void MifarePage::Button16Click() {
    context_.session.run(haltCard());
}

void MifarePage::Button29Click() {
    context_.session.run(readCardNumber({Panel71->secondChosen(), Panel72->secondChosen()}));
}

void MifarePage::Button26Click() {
    context_.session.run(
        initialiseValue(valueChange(GroupBox12, GroupBox13, Edit57, Edit58, Edit59)));
}

void MifarePage::Button10Click() {
    context_.session.run(incrementValue(valueChange(GroupBox14, GroupBox15, Edit1, Edit5, Edit2)));
}

void MifarePage::Button15Click() {
    context_.session.run(decrementValue(valueChange(GroupBox16, GroupBox17, Edit10, Edit7, Edit8)));
}

void MifarePage::CheckBox2Click() {
    continuousRead_.run();
}

void MifarePage::CheckBox1Click() {
    continuousWrite_.run();
}

void MifarePage::CheckBox4Click() {
    continuousCardNumber_.run();
}

void MifarePage::CheckBox12Click() {
    writeThenRead_.run();
}

// Both buttons do the same: the address of the checked one, 10 before 11. Nothing on this page
// goes back to address 00.
void MifarePage::RadioButton1Click() {
    if (RadioButton2->isChecked()) {
        context_.selectAddressEntry(kAddress10Entry);
    }
    if (RadioButton1->isChecked()) {
        context_.selectAddressEntry(kAddress11Entry);
    }
}

void MifarePage::RadioButton2Click() {
    RadioButton1Click();
}

Page* createMifarePage(const PageContext& context) {
    return new MifarePage(context);
}
