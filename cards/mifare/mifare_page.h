#pragma once
// The page "S50/S70": read and write blocks, initialise, decrement and increment a value
// block, read the card number and halt, once or in four continuous loops; and the two radio
// buttons that move every later frame of every page to reader address 10 or 11.

#include "cards/mifare/mifare_commands.h"
#include "ui/continuous_loop.h"
#include "ui/page.h"
#include "ui/page_context.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class RadioPair;

class MifarePage : public Page {
    Q_OBJECT
public:
    explicit MifarePage(const PageContext& context, QWidget* parent = nullptr);

    std::vector<QCheckBox*> boxesClearedOnPageChange() const override;

public slots:
    void Button8Click();   // 读卡
    void Button9Click();   // 写卡
    void Button16Click();  // Halt
    void Button29Click();  // 读卡号
    void Button26Click();  // 初始化
    void Button10Click();  // 加值
    void Button15Click();  // 减值
    // The loops; CheckBox2Click looks only at CheckBox2, whichever box was clicked.
    void CheckBox2Click();
    void CheckBox1Click();
    void CheckBox4Click();
    void CheckBox12Click();
    void RadioButton1Click();
    void RadioButton2Click();

private:
    rfid::mifare::BlockRead blockRead() const;
    rfid::mifare::BlockWrite blockWrite() const;
    rfid::mifare::ValueChange valueChange(const RadioPair* request, const RadioPair* key,
                                          const QLineEdit* sector, const QLineEdit* keyField,
                                          const QLineEdit* value) const;
    // The operator's word before a write that would lock a sector for good.
    bool writeAllowed(const rfid::Operation& write);

    PageContext context_;
    RadioPair* GroupBox7;
    RadioPair* GroupBox8;
    QComboBox* ComboBox3;
    QComboBox* ComboBox6;
    QComboBox* ComboBox4;
    QPushButton* Button8;
    QCheckBox* CheckBox2;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton1;
    QCheckBox* CheckBox12;

    RadioPair* GroupBox9;
    RadioPair* GroupBox10;
    QComboBox* ComboBox7;
    QComboBox* ComboBox8;
    QComboBox* ComboBox9;
    QLineEdit* Edit3;
    QPushButton* Button9;
    QCheckBox* CheckBox1;

    QPushButton* Button16;

    RadioPair* Panel71;
    RadioPair* Panel72;
    QPushButton* Button29;
    QCheckBox* CheckBox4;

    QLineEdit* Edit57;
    QLineEdit* Edit59;
    QLineEdit* Edit58;
    RadioPair* GroupBox12;
    RadioPair* GroupBox13;
    QPushButton* Button26;

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit5;
    RadioPair* GroupBox14;
    RadioPair* GroupBox15;
    QPushButton* Button10;

    QLineEdit* Edit10;
    QLineEdit* Edit8;
    QLineEdit* Edit7;
    RadioPair* GroupBox16;
    RadioPair* GroupBox17;
    QPushButton* Button15;

    ContinuousLoop continuousRead_;
    ContinuousLoop continuousWrite_;
    ContinuousLoop continuousCardNumber_;
    ContinuousLoop writeThenRead_;
};

Page* createMifarePage(const PageContext& context);
