#pragma once
// The group "读卡状态切换": which reading state the session is in. The USB debugging state makes
// the exchange trace every frame into the log.

#include <QGroupBox>

#include "link/session.h"

class QRadioButton;

class ReadingStateGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit ReadingStateGroup(rfid::Session& session, QWidget* parent = nullptr);

    void select(rfid::ReadingState state);

private:
    void follow(QRadioButton* button, rfid::ReadingState state);

    rfid::Session& session_;
    QRadioButton* RadioButton3;
    QRadioButton* RadioButton4;
    QRadioButton* RadioButton19;
};
