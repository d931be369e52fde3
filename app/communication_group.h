#pragma once
// The group "通讯信息": the serial port and baud rate lists, the reader address selector setadd
// whose entry goes into every frame, and the buttons that open and close the serial port.

#include <QGroupBox>

#include "link/session.h"

class QComboBox;
class QPushButton;

class CommunicationGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit CommunicationGroup(rfid::Session& session, QWidget* parent = nullptr);

    // The start entries: address 00 and the first baud rate.
    void selectDefaults();

    QComboBox* addressSelector() const { return setadd; }

private:
    rfid::Session& session_;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QComboBox* setadd;
    QPushButton* Button1;
    QPushButton* Button2;
};
