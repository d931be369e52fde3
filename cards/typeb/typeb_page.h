#pragma once
// The page "ISO14443B": card request, Attrib by the card's identifier, reset, send data to the
// active card, and the identity card's number and file identifier, once or in three continuous
// loops. Anticollision and reset stay disabled; the reset's handler, when called, puts the card's
// serial number into the Attrib field.

#include "cards/typeb/typeb_commands.h"
#include "ui/continuous_loop.h"
#include "ui/page.h"
#include "ui/page_context.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

class TypeBPage : public Page {
    Q_OBJECT
public:
    explicit TypeBPage(const PageContext& context, QWidget* parent = nullptr);

    std::vector<QCheckBox*> boxesClearedOnPageChange() const override;
    // The chosen card's PUPI goes into the Attrib field.
    void receiveUid(const QString& pupi) override;

public slots:
    void Button31Click();  // 卡请求
    void Button32Click();  // 防冲突
    void Button33Click();  // Attrib
    void Button34Click();  // 复位卡
    void Button36Click();  // 发送数据
    void Button19Click();  // 读取 (identity number)
    void Button22Click();  // 读取 (file identifier)
    void CheckBox11Click();
    void CheckBox13Click();
    void CheckBox14Click();

private:
    PageContext context_;
    QCheckBox* CheckBox11;
    QPushButton* Button31;
    QPushButton* Button32;
    QLineEdit* Edit76;
    QPushButton* Button33;
    QPushButton* Button34;
    QLineEdit* Edit77;
    QPushButton* Button36;
    QCheckBox* CheckBox13;
    QPushButton* Button19;
    QCheckBox* CheckBox14;
    QPushButton* Button22;

    ContinuousLoop continuousRequest_;
    ContinuousLoop continuousNumber_;
    ContinuousLoop continuousFileIdentifier_;
};

Page* createTypeBPage(const PageContext& context);
