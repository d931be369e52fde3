#pragma once
// The page "Ultralight": read the card's serial number, halt it, read the 16 bytes from a page
// on and write one page, once or in three continuous loops.

#include "cards/ultralight/ultralight_commands.h"
#include "ui/continuous_loop.h"
#include "ui/page.h"
#include "ui/page_context.h"

class PickList;
class QCheckBox;
class QLineEdit;
class QPushButton;
class RadioPair;

class UltralightPage : public Page {
    Q_OBJECT
public:
    explicit UltralightPage(const PageContext& context, QWidget* parent = nullptr);

    std::vector<QCheckBox*> boxesClearedOnPageChange() const override;

public slots:
    void Button55Click();  // Read (serial number)
    void Button17Click();  // Halt
    void Button18Click();  // 读卡
    void Button54Click();  // Write
    void CheckBox8Click();
    void CheckBox9Click();
    void CheckBox10Click();

private:
    PageContext context_;
    RadioPair* GroupBox23;
    QPushButton* Button55;
    QCheckBox* CheckBox8;
    QPushButton* Button17;

    PickList* ListBox1;
    RadioPair* GroupBox24;
    QPushButton* Button18;
    QCheckBox* CheckBox9;

    PickList* ListBox2;
    QLineEdit* Edit56;
    RadioPair* GroupBox25;
    QPushButton* Button54;
    QCheckBox* CheckBox10;

    ContinuousLoop continuousSerialNumber_;
    ContinuousLoop continuousRead_;
    ContinuousLoop continuousWrite_;
};

Page* createUltralightPage(const PageContext& context);
