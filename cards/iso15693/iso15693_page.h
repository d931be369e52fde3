#pragma once
// The page "ISO15693": inventory, read, write, lock and select, then write and lock AFI and
// DSFID, system information and block security status, each row one button; inventory, read
// and write also in continuous loops.

#include "ui/continuous_loop.h"
#include "ui/page.h"
#include "ui/page_context.h"

class FlagModeList;
class QCheckBox;
class QLineEdit;
class QPushButton;

class Iso15693Page : public Page {
    Q_OBJECT
public:
    explicit Iso15693Page(const PageContext& context, QWidget* parent = nullptr);

    std::vector<QCheckBox*> boxesClearedOnPageChange() const override;
    // The chosen tag's UID goes into every row's UID field.
    void receiveUid(const QString& uid) override;

public slots:
    void Button37Click();  // 防冲突
    void Button38Click();  // 卡片读
    void Button39Click();  // 卡片写
    void Button40Click();  // 锁定块
    void Button42Click();  // 选择卡
    void Button44Click();  // 写AFI
    void Button45Click();  // 锁定AFI
    void Button46Click();  // 写DSFID
    void Button47Click();  // 锁定DSFID
    void Button48Click();  // 系统信息
    void Button49Click();  // 块安全位
    void CheckBox5Click();
    void CheckBox6Click();
    void CheckBox7Click();

private:
    std::vector<QLineEdit*> uidFields() const;

    PageContext context_;
    QCheckBox* CheckBox5;
    QPushButton* Button37;

    FlagModeList* ComboBox10;
    QLineEdit* Edit14;
    QLineEdit* Edit13;
    QLineEdit* Edit55;
    QCheckBox* CheckBox6;
    QPushButton* Button38;

    FlagModeList* ComboBox11;
    QLineEdit* Edit48;
    QLineEdit* Edit49;
    QLineEdit* Edit16;
    QLineEdit* Edit50;
    QCheckBox* CheckBox7;
    QPushButton* Button39;

    FlagModeList* ComboBox12;
    QLineEdit* Edit18;
    QPushButton* Button40;

    FlagModeList* ComboBox13;
    QLineEdit* Edit19;
    QPushButton* Button42;

    FlagModeList* ComboBox14;
    QLineEdit* Edit15;
    QLineEdit* Edit28;
    QPushButton* Button44;

    FlagModeList* ComboBox15;
    QLineEdit* Edit32;
    QPushButton* Button45;

    FlagModeList* ComboBox16;
    QLineEdit* Edit17;
    QLineEdit* Edit36;
    QPushButton* Button46;

    FlagModeList* ComboBox17;
    QLineEdit* Edit38;
    QPushButton* Button47;

    FlagModeList* ComboBox18;
    QLineEdit* Edit41;
    QPushButton* Button48;

    FlagModeList* ComboBox19;
    QLineEdit* Edit21;
    QLineEdit* Edit20;
    QLineEdit* Edit43;
    QPushButton* Button49;

    ContinuousLoop continuousInventory_;
    ContinuousLoop continuousRead_;
    ContinuousLoop continuousWrite_;
};

Page* createIso15693Page(const PageContext& context);
