#include "app/reading_state_group.h"

#include <QBoxLayout>
#include <QRadioButton>

#include "ui/named_widget.h"

ReadingStateGroup::ReadingStateGroup(rfid::Session& session, QWidget* parent)
    : QGroupBox(QStringLiteral("读卡状态切换"), parent),
      session_(session),
      RadioButton3(named<QRadioButton>("RadioButton3", QStringLiteral("读写状态"), this)),
      RadioButton4(named<QRadioButton>("RadioButton4",
                                       QStringLiteral("USB数据调试状态状态            "), this)),
      RadioButton19(named<QRadioButton>("RadioButton19", QStringLiteral("自动检测卡状态"), this)) {
    setObjectName("GroupBox4");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RadioButton3);
    layout->addWidget(RadioButton4);
    layout->addWidget(RadioButton19);
    follow(RadioButton3, rfid::ReadingState::ReadWrite);
    follow(RadioButton4, rfid::ReadingState::UsbDebug);
    follow(RadioButton19, rfid::ReadingState::CardDetect);
    select(session_.readingState);
}

void ReadingStateGroup::follow(QRadioButton* button, rfid::ReadingState state) {
    connect(button, &QRadioButton::toggled, this, [this, state](bool checked) {
        if (checked) {
            session_.readingState = state;
        }
    });
}

void ReadingStateGroup::select(rfid::ReadingState state) {
    switch (state) {
        case rfid::ReadingState::ReadWrite:
            RadioButton3->setChecked(true);
            break;
        case rfid::ReadingState::UsbDebug:
            RadioButton4->setChecked(true);
            break;
        case rfid::ReadingState::CardDetect:
            RadioButton19->setChecked(true);
            break;
    }
}
