#include "cards/iso15693/iso15693_page.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "cards/iso15693/iso15693_commands.h"
#include "ui/control_text.h"
#include "ui/flag_mode_list.h"
#include "ui/named_widget.h"
#include "ui/page_layout.h"

namespace {

using namespace rfid::iso15693;

// Entries of every flag-mode list, in the order the lists show them.
constexpr int kTi = 0;
constexpr int kPhilips = 1;
constexpr int kUid = 2;

FlagModeList* flagModes(const char* name, int startEntry) {
    QStringList entries;
    for (const std::string& entry : flagModeEntries()) {
        entries << QString::fromStdString(entry);
    }
    return new FlagModeList(name, entries, startEntry);
}

QLineEdit* box(const char* name, const char* text = "") {
    return named<QLineEdit>(name, QString::fromUtf8(text));
}

}  // namespace

Iso15693Page::Iso15693Page(const PageContext& context, QWidget* parent)
    : Page(parent),
      context_(context),
      CheckBox5(named<QCheckBox>("CheckBox5", QStringLiteral("连续读   "))),
      Button37(named<QPushButton>("Button37", QStringLiteral("防冲突"))),
      ComboBox10(flagModes("ComboBox10", kPhilips)),
      Edit14(box("Edit14", "01")),
      Edit13(box("Edit13", "05")),
      Edit55(box("Edit55")),
      CheckBox6(named<QCheckBox>("CheckBox6", QStringLiteral("连续读     "))),
      Button38(named<QPushButton>("Button38", QStringLiteral("卡片读"))),
      ComboBox11(flagModes("ComboBox11", kTi)),
      Edit48(box("Edit48", "05")),
      Edit49(box("Edit49", "01")),
      Edit16(box("Edit16", "11 22 33 44")),
      Edit50(box("Edit50")),
      CheckBox7(named<QCheckBox>("CheckBox7", QStringLiteral("连续写   "))),
      Button39(named<QPushButton>("Button39", QStringLiteral("卡片写"))),
      ComboBox12(flagModes("ComboBox12", kPhilips)),
      Edit18(box("Edit18", "05")),
      Button40(named<QPushButton>("Button40", QStringLiteral("锁定块"))),
      ComboBox13(flagModes("ComboBox13", kUid)),
      Edit19(box("Edit19")),
      Button42(named<QPushButton>("Button42", QStringLiteral("选择卡"))),
      ComboBox14(flagModes("ComboBox14", kPhilips)),
      Edit15(box("Edit15", "06")),
      Edit28(box("Edit28")),
      Button44(named<QPushButton>("Button44", QStringLiteral("写AFI"))),
      ComboBox15(flagModes("ComboBox15", kPhilips)),
      Edit32(box("Edit32")),
      Button45(named<QPushButton>("Button45", QStringLiteral("锁定AFI"))),
      ComboBox16(flagModes("ComboBox16", kPhilips)),
      Edit17(box("Edit17", "08")),
      Edit36(box("Edit36")),
      Button46(named<QPushButton>("Button46", QStringLiteral("写DSFID"))),
      ComboBox17(flagModes("ComboBox17", kPhilips)),
      Edit38(box("Edit38")),
      Button47(named<QPushButton>("Button47", QStringLiteral("锁定DSFID"))),
      ComboBox18(flagModes("ComboBox18", kPhilips)),
      Edit41(box("Edit41")),
      Button48(named<QPushButton>("Button48", QStringLiteral("系统信息"))),
      ComboBox19(flagModes("ComboBox19", kPhilips)),
      Edit21(box("Edit21", "00")),
      Edit20(box("Edit20", "05")),
      Edit43(box("Edit43")),
      Button49(named<QPushButton>("Button49", QStringLiteral("块安全位"))),
      continuousInventory_(context.session, context.errors,
                           {CheckBox5, context.waitTime, {{Button37, LoopWait::Delay, 10}}}),
      continuousRead_(context.session, context.errors,
                      {CheckBox6, context.waitTime, {{Button38, LoopWait::Delay, 10}}}),
      continuousWrite_(context.session, context.errors,
                       {CheckBox7, context.waitTime, {{Button39, LoopWait::Delay, 10}}}) {
    setObjectName("TabSheet6");

    for (QLineEdit* uid : uidFields()) {
        uid->setMinimumWidth(180);
        // The box goes out as typed, and a tag matches the order the air carries.
        uid->setToolTip(QStringLiteral(
            "UID least significant byte first (E0 last), as the inventory's "
            "\"域内的卡片数据为：\" line shows it; the \"第n张卡卡号为：\" lines print it "
            "reversed"));
    }
    Edit16->setMinimumWidth(120);

    auto* content = new QWidget;
    auto* rows = new QVBoxLayout(content);
    addRow(rows, {CheckBox5, Button37});
    rows->addWidget(separator("Iso15693Separator1"));
    addRow(rows, {"标志位    ", ComboBox10, "起始块  ", Edit14, "块数量  ", Edit13,
                  "卡的uid信息    ", Edit55, CheckBox6, Button38});
    rows->addWidget(separator("Iso15693Separator2"));
    addRow(rows, {"标志位    ", ComboBox11, "起始块  ", Edit48, "块数量  ", Edit49,
                  "要写的数据    ", Edit16, "卡uid  ", Edit50, CheckBox7, Button39});
    rows->addWidget(separator("Iso15693Separator3"));
    addRow(rows, {"标志位    ", ComboBox12, "要锁的块号           ", Edit18, Button40});
    rows->addWidget(separator("Iso15693Separator4"));
    addRow(rows, {"标志位    ", ComboBox13, "卡的uid信息  ", Edit19, Button42});
    rows->addWidget(separator("Iso15693Separator5"));
    addRow(rows, {"标志位    ", ComboBox14, "AFI", Edit15, "卡uid  ", Edit28, Button44});
    addRow(rows, {"标志位    ", ComboBox15, "卡的uid信息  ", Edit32, Button45});
    rows->addWidget(separator("Iso15693Separator6"));
    addRow(rows, {"标志位    ", ComboBox16, "DSFID", Edit17, "卡uid  ", Edit36, Button46});
    addRow(rows, {"标志位    ", ComboBox17, "卡的uid信息  ", Edit38, Button47});
    rows->addWidget(separator("Iso15693Separator7"));
    addRow(rows, {"标志位    ", ComboBox18, "卡的uid信息  ", Edit41, Button48});
    addRow(rows, {"标志位    ", ComboBox19, "起始块号  ", Edit21, "数据长度  ", Edit20, Edit43,
                  Button49});
    rows->addStretch();
    fillWithScrolled(this, content);

    connect(Button37, &QPushButton::clicked, this, &Iso15693Page::Button37Click);
    connect(Button38, &QPushButton::clicked, this, &Iso15693Page::Button38Click);
    connect(Button39, &QPushButton::clicked, this, &Iso15693Page::Button39Click);
    connect(Button40, &QPushButton::clicked, this, &Iso15693Page::Button40Click);
    connect(Button42, &QPushButton::clicked, this, &Iso15693Page::Button42Click);
    connect(Button44, &QPushButton::clicked, this, &Iso15693Page::Button44Click);
    connect(Button45, &QPushButton::clicked, this, &Iso15693Page::Button45Click);
    connect(Button46, &QPushButton::clicked, this, &Iso15693Page::Button46Click);
    connect(Button47, &QPushButton::clicked, this, &Iso15693Page::Button47Click);
    connect(Button48, &QPushButton::clicked, this, &Iso15693Page::Button48Click);
    connect(Button49, &QPushButton::clicked, this, &Iso15693Page::Button49Click);
    connect(CheckBox5, &QCheckBox::clicked, this, &Iso15693Page::CheckBox5Click);
    connect(CheckBox6, &QCheckBox::clicked, this, &Iso15693Page::CheckBox6Click);
    connect(CheckBox7, &QCheckBox::clicked, this, &Iso15693Page::CheckBox7Click);
}

std::vector<QCheckBox*> Iso15693Page::boxesClearedOnPageChange() const {
    return {CheckBox5, CheckBox6, CheckBox7};
}

std::vector<QLineEdit*> Iso15693Page::uidFields() const {
    return {Edit55, Edit50, Edit19, Edit28, Edit32, Edit36, Edit38, Edit41, Edit43};
}

void Iso15693Page::receiveUid(const QString& uid) {
    for (QLineEdit* field : uidFields()) {
        field->setText(uid);
    }
}

void Iso15693Page::Button37Click() {
    context_.session.run(inventory());
}

void Iso15693Page::Button38Click() {
    context_.session.run(
        readBlocks({ComboBox10->chosen(), textOf(Edit14), textOf(Edit13), textOf(Edit55)}));
}

void Iso15693Page::Button39Click() {
    context_.session.run(writeBlocks(
        {ComboBox11->chosen(), textOf(Edit48), textOf(Edit49), textOf(Edit16), textOf(Edit50)}));
}

void Iso15693Page::Button40Click() {
    context_.session.run(lockBlock({ComboBox12->chosen(), textOf(Edit18)}));
}

void Iso15693Page::Button42Click() {
    context_.session.run(selectCard({ComboBox13->chosen(), textOf(Edit19)}));
}

void Iso15693Page::Button44Click() {
    context_.session.run(writeAfi({ComboBox14->chosen(), textOf(Edit15), textOf(Edit28)}));
}

void Iso15693Page::Button45Click() {
    context_.session.run(lockAfi({ComboBox15->chosen(), textOf(Edit32)}));
}

void Iso15693Page::Button46Click() {
    context_.session.run(writeDsfid({ComboBox16->chosen(), textOf(Edit17), textOf(Edit36)}));
}

void Iso15693Page::Button47Click() {
    context_.session.run(lockDsfid({ComboBox17->chosen(), textOf(Edit38)}));
}

void Iso15693Page::Button48Click() {
    context_.session.run(systemInformation({ComboBox18->chosen(), textOf(Edit41)}));
}

void Iso15693Page::Button49Click() {
    context_.session.run(
        securityStatus({ComboBox19->chosen(), textOf(Edit21), textOf(Edit20), textOf(Edit43)}));
}

void Iso15693Page::CheckBox5Click() {
    continuousInventory_.run();
}

void Iso15693Page::CheckBox6Click() {
    continuousRead_.run();
}

void Iso15693Page::CheckBox7Click() {
    continuousWrite_.run();
}

Page* createIso15693Page(const PageContext& context) {
    return new Iso15693Page(context);
}
